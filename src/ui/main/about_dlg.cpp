#include "ui/main/about_dlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core_version.h"
#include "shell/language_file.h"
#include "ui/widgets/hyper_link.h"

namespace keyvane {

CAboutDlg::CAboutDlg(const AppPaths& paths, const QString& title, const QString& link,
                     std::function<void()> openHelp)
    : openHelp_(std::move(openHelp)) {
  setObjectName("AboutBox");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(title + "  " + QString::fromUtf8(CoreVersion()), this);
  name->setObjectName("AboutName");
  layout->addWidget(name);
  for (const char* key : {"GUANYU_JIESHAO", "GUANYU_BANQUAN"}) {
    auto* line = new QLabel(QString::fromStdString(ReadLanguageKey(paths, key)), this);
    line->setObjectName(key);
    line->setWordWrap(true);
    layout->addWidget(line);
  }
  auto* hyperlink = new CHyperLink(this);
  hyperlink->setObjectName("AboutLink");
  hyperlink->SetURL(link);
  hyperlink->SetLinkText(link);
  layout->addWidget(hyperlink);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (openHelp_) openHelp_();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace keyvane
