#pragma once

// The on-screen keyboard button: starts the first of onboard, florence and matchbox-keyboard found
// on PATH, unless the one it started still runs. The keyboard is started detached, so it stays open
// for the user after the dialog and the program are gone.
#include <QObject>
#include <QString>

namespace keyvane {

class OskLauncher : public QObject {
  Q_OBJECT

 public:
  explicit OskLauncher(QObject* parent = nullptr) : QObject(parent) {}

  // True when an on-screen keyboard runs (now started or already running).
  bool Launch();
  bool Running() const;
  // The program Launch would start; empty when none is installed.
  static QString Program();

 private:
  qint64 pid_ = 0;
  QString program_;
};

}  // namespace keyvane
