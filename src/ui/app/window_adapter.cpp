#include "ui/app/window_adapter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace keyvane {

struct WaitList {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopped = false;
};

WindowAdapter::WindowAdapter(QString title) : title_(std::move(title)), waiting_(std::make_shared<WaitList>()) {}

WindowAdapter::~WindowAdapter() { StopRunning(); }

void WindowAdapter::SetEditorQueries(std::function<bool()> keyEditorOpen, std::function<bool()> profileListModified) {
  keyEditorOpen_ = std::move(keyEditorOpen);
  profileListModified_ = std::move(profileListModified);
}

bool WindowAdapter::KeyEditorOpen() { return keyEditorOpen_ && keyEditorOpen_(); }

bool WindowAdapter::ProfileListModified() { return profileListModified_ && profileListModified_(); }

// ---- Prompt ----

void WindowAdapter::Message(const std::string& text) {
  // An Apply downloads on a thread of its own: what it has to say is shown by the GUI thread, and
  // the download goes on meanwhile.
  if (!OnGuiThread()) {
    Post([this, text] { Message(text); });
    return;
  }
  QMessageBox::warning(parent_, title_, QString::fromStdString(text), QMessageBox::Ok);
}

bool WindowAdapter::AskYesNo(const std::string& text) {
  if (!OnGuiThread()) {
    bool yes = false;  // No, the default answer, when the GUI thread is shutting down
    RunAndWait([this, &text, &yes] { yes = AskYesNo(text); });
    return yes;
  }
  return QMessageBox::question(parent_, title_, QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

QString QtFileFilter(const std::string& filter) {
  // Already in the chooser's own "Name (*.x);;Other (*)" form.
  if (filter.find('|') == std::string::npos) return QString::fromStdString(filter);
  const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    entries << parts[i] + " (" + patterns + ")";
  }
  return entries.join(";;");
}

std::optional<std::string> WindowAdapter::ChooseOpenFile(const std::string& title, const std::string& filter,
                                                         const std::string& folder) {
  const QString path = QFileDialog::getOpenFileName(parent_, QString::fromStdString(title),
                                                    QString::fromStdString(folder), QtFileFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> WindowAdapter::ChooseSaveFile(const std::string& title, const std::string& filter,
                                                         const std::string& folder) {
  // Qt's chooser asks before overwriting an existing file.
  QString path = QFileDialog::getSaveFileName(parent_, QString::fromStdString(title), QString::fromStdString(folder),
                                              QtFileFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

// ---- UiExecutor ----

bool WindowAdapter::OnGuiThread() const { return QThread::currentThread() == thread(); }

void WindowAdapter::Post(std::function<void()> work) {
  if (!running_) return;
  QMetaObject::invokeMethod(
      this,
      [this, work = std::move(work)] {
        if (running_) work();
      },
      Qt::QueuedConnection);
}

void WindowAdapter::RunAndWait(std::function<void()> work) {
  if (OnGuiThread()) {
    work();
    return;
  }
  // A blocking queued call that the shutdown can release: the GUI thread stops the watcher
  // threads while one of them may be waiting here, and it no longer runs queued work by then.
  const std::shared_ptr<WaitList> list = waiting_;
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard<std::mutex> lock(list->mutex);
    if (list->stopped) return;
  }
  QMetaObject::invokeMethod(
      this,
      [list, done, work = std::move(work)] {
        {
          std::lock_guard<std::mutex> lock(list->mutex);
          if (list->stopped) return;
        }
        work();
        std::lock_guard<std::mutex> lock(list->mutex);
        *done = true;
        list->changed.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(list->mutex);
  list->changed.wait(lock, [&] { return *done || list->stopped; });
}

void WindowAdapter::StopRunning() {
  running_ = false;
  std::lock_guard<std::mutex> lock(waiting_->mutex);
  waiting_->stopped = true;
  waiting_->changed.notify_all();
}

}  // namespace keyvane
