#pragma once

// The one place where the core meets the window across threads. The session sees the main window,
// its prompt and its executor through this object; the widgets connect to the signals it re-emits.
// Calls from the watcher threads and from the window's download thread become queued signals (and
// posted message boxes), so every widget is touched on the GUI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

#include "session/main_window_events.h"
#include "session/ui_executor.h"
#include "shell/prompt.h"

namespace keyvane {

class WindowAdapter : public QObject, public MainWindowEvents, public Prompt, public UiExecutor {
  Q_OBJECT
 public:
  // `title` is the caption of every message box. Construct on the GUI thread.
  explicit WindowAdapter(QString title);
  ~WindowAdapter() override;

  // Message boxes are centred on `parent` (the main window once it exists).
  void SetDialogParent(QWidget* parent) { parent_ = parent; }
  void SetTitle(const QString& title) { title_ = title; }
  // The two questions the session asks of the window's editors.
  void SetEditorQueries(std::function<bool()> keyEditorOpen, std::function<bool()> profileListModified);

  // ---- MainWindowEvents ----
  void OpenWindow() override { emit openWindowRequested(); }
  void HideWindow() override { emit hideWindowRequested(); }
  void CloseEditors() override { emit closeEditorsRequested(); }
  void SetTrayState(TrayState state) override { emit trayStateChanged(static_cast<int>(state)); }
  void ApplyProgressStart() override { emit applyProgressStarted(); }
  void ApplyProgressStop() override { emit applyProgressStopped(); }
  void ShowKeyView(int profile) override { emit keyViewShown(profile); }
  void ShowLighting() override { emit lightingShown(); }
  bool KeyEditorOpen() override;
  bool ProfileListModified() override;
  void ProfileListSelect(int profile) override { emit profileListSelected(profile); }

  // ---- Prompt: message boxes with the application's title ----
  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;

  // ---- UiExecutor ----
  // Queued onto the GUI thread's event loop.
  void Post(std::function<void()> work) override;
  // Direct on the GUI thread; from another thread the caller waits until the GUI thread has run
  // it, or until StopRunning, whichever comes first.
  void RunAndWait(std::function<void()> work) override;
  // The GUI thread is about to stop handling events (shutdown): waiting callers return at once and
  // work queued from now on is dropped.
  void StopRunning();
  bool Running() const { return running_.load(); }

 signals:
  void openWindowRequested();
  void hideWindowRequested();
  void closeEditorsRequested();
  void trayStateChanged(int trayState);
  void applyProgressStarted();
  void applyProgressStopped();
  void keyViewShown(int profile);
  void lightingShown();
  void profileListSelected(int profile);

 private:
  bool OnGuiThread() const;

  QString title_;
  QPointer<QWidget> parent_;
  std::function<bool()> keyEditorOpen_;
  std::function<bool()> profileListModified_;
  std::atomic<bool> running_{true};
  // Every caller waiting in RunAndWait, so StopRunning can release them.
  std::shared_ptr<struct WaitList> waiting_;
};

// "(*.fwc)|*.fwc|(*.*)|*.*||" -> "(*.fwc) (*.fwc);;(*.*) (*.*)", the filter form Qt's choosers take.
QString QtFileFilter(const std::string& filter);

}  // namespace keyvane
