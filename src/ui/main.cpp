// keyvane: the configuration window of the keyboard.
#include <QApplication>
#include <QGuiApplication>

#include <string>
#include <vector>

#include "ui/app/keyvane_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("org.keyvane.Keyvane");
  QApplication::setApplicationName("keyvane");
  // The window hides instead of closing; only its Exit ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return keyvane::CKeyvaneApp().Run(keyvane::ParseAppOptions(arguments));
}
