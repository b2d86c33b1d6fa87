/*
 * Builds the About box: a heading with the title and the core version, two wrapped lines read from
 * the language file, the link and an OK button. The help callback is kept for F1, which the box
 * handles itself instead of passing it to QDialog.
 */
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
  // Closing the box also deletes it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  // Wide enough that the description stays on one or two calm lines; the name stands out as the
  // heading, the version beside it in the secondary grey.
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 14);
  layout->setSpacing(8);
  // Both the title and the version are HTML-escaped because the label renders rich text; a title
  // such as "A<B" would otherwise be read as a tag.
  auto* name = new QLabel(QStringLiteral("<span style=\"font-size:15px; font-weight:600\">%1</span>"
                                         "&nbsp;&nbsp;<span style=\"color:#9aa0ab\">%2</span>")
                              .arg(title.toHtmlEscaped(), QString::fromUtf8(CoreVersion()).toHtmlEscaped()),
                          this);
  name->setObjectName("AboutName");
  name->setTextFormat(Qt::RichText);
  layout->addWidget(name);
  for (const char* key : {"GUANYU_JIESHAO", "GUANYU_BANQUAN"}) {
    auto* line = new QLabel(QString::fromStdString(ReadLanguageKey(paths, key)), this);
    // The label's object name is its language key, so each of the two lines can be styled or found
    // by that key.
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
    // F1 only runs the help callback and returns without reaching QDialog; with no callback set,
    // F1 does nothing.
    if (openHelp_) openHelp_();
    return;
  }
  // Every other key, Escape included, gets QDialog's handling.
  QDialog::keyPressEvent(event);
}

}  // namespace keyvane
