#pragma once

// Whether memory is mapped shared with other processes: a shared-memory segment, a memfd or a file
// mapped shared, as the kernel lists it in "/proc/self/maps" (the fourth permission letter "s").
// A display server that reads a program's pictures straight from shared memory sees every change
// to them at once; private memory has to be copied to it.
namespace keyvane {

bool IsSharedMapping(const void* address);

}  // namespace keyvane
