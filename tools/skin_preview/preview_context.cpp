/*
 * Holds the skin folder and run language and caches skin images by file name, loading each only
 * once. Text reads the language file section chosen by english(), and Looks turns five file names
 * into button looks through the same cache.
 */
#include "preview_context.h"

#include "ui/skin/skin_image.h"

namespace preview {

PreviewContext::PreviewContext(std::string skinFolder, bool english)
    : skinFolder_(std::move(skinFolder)),
      english_(english),
      language_(keyvane::IniDocument::Load(skinFolder_ + "language.ini")) {}

QString PreviewContext::Text(const char* key) const {
  const auto value = language_.Get(english_ ? "ENGINSH" : "CHINESE", key);
  return value ? QString::fromStdString(*value) : QString();
}

const QPixmap* PreviewContext::Image(const std::string& name) {
  if (name.empty()) {
    return nullptr;
  }
  auto found = images_.find(name);
  if (found == images_.end()) {
    // Pixmaps are stored as std::map values, whose addresses stay fixed as entries are added, so
    // returned pointers remain valid for the context's lifetime.
    found = images_.emplace(name, keyvane::LoadSkinPixmap(skinFolder_, name)).first;
  }
  return &found->second;
}

keyvane::ButtonLooks PreviewContext::Looks(const char* normal, const char* over, const char* down,
                                           const char* disabled, const char* checked) {
  return {Image(normal), Image(over), Image(down), Image(disabled), Image(checked)};
}

}  // namespace preview
