#pragma once

// What the main window hands to the key-assignment dialog when a key of its picture is clicked.
namespace keyvane {

struct KeyContext {
  int record = 0;        // the assignment record within the bank: key index, or 256–264 for G1–G9
  int bankOffset = 0;    // 0: the bank of the keyboard's active profile
  int controlId = 0;     // the clicked button
  bool macroOnly = false;  // G9 through the macro button: only the macro page is usable
};

}  // namespace keyvane
