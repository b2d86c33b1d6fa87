/*
 * Starts an on-screen keyboard: Program takes the first of three candidate programs found on PATH,
 * Launch starts it detached and keeps its pid and path, and Running reads that pid's command line
 * under /proc to check the same program still runs, so a repeated click starts no second copy.
 */
#include "ui/editors/composite/osk_launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace keyvane {

QString OskLauncher::Program() {
  for (const char* name : {"onboard", "florence", "matchbox-keyboard"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

bool OskLauncher::Running() const {
  if (pid_ <= 0) return false;
  // The process we started, not another that took its number since: its command line names it.
  QFile cmdline(QString("/proc/%1/cmdline").arg(pid_));
  if (!cmdline.open(QIODevice::ReadOnly)) return false;
  // Matches on the program's file name alone, anywhere in the command line.
  return cmdline.readAll().contains(QFileInfo(program_).fileName().toUtf8());
}

bool OskLauncher::Launch() {
  if (Running()) return true;
  const QString program = Program();
  if (program.isEmpty()) return false;
  qint64 pid = 0;
  QProcess process;
  process.setProgram(program);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!process.startDetached(&pid)) return false;
  pid_ = pid;
  program_ = program;
  return true;
}

}  // namespace keyvane
