/*
 * Decodes every picture named in skin_keys::kCompositeImages from the skin folder once into a map
 * keyed by file name. Looks then hands out each set's button looks as pointers into that map. The
 * Key, Media and Function sets reuse their normal picture as the disabled look, and a picture that
 * is missing or failed to decode gives a null pointer.
 */
#include "ui/editors/composite/composite_images.h"

#include "ui/skin/skin_image.h"
#include "ui/skin/skin_keys.h"

namespace keyvane {

namespace {

struct SetFiles {
  const char* normal;
  const char* over;
  const char* down;
  const char* disabled;
};

SetFiles FilesOf(CompositeSet set) {
  switch (set) {
    case CompositeSet::Key: return {"key_normal.jpg", "key_over.jpg", "key_down.jpg", "key_normal.jpg"};
    case CompositeSet::Macro: return {"macro_normal.jpg", "macro_over.jpg", "macro_down.jpg", "macro_disable.jpg"};
    case CompositeSet::Macro2: return {"macro2_normal.jpg", "macro2_over.jpg", "macro2_down.jpg", "macro2_disable.jpg"};
    case CompositeSet::Media: return {"media_normal.jpg", "media_over.jpg", "media_down.jpg", "media_normal.jpg"};
    case CompositeSet::Function:
      return {"function_normal.jpg", "function_over.jpg", "function_down.jpg", "function_normal.jpg"};
  }
  // Reached only for a value outside the five enumerators.
  return {"", "", "", ""};
}

}  // namespace

void CompositeImages::LoadOnce(const std::string& skinFolder) {
  // Later calls ignore skinFolder, so passing another folder does not reload the pictures.
  if (loaded_) return;
  for (const std::string_view name : skin_keys::kCompositeImages) {
    pictures_[std::string(name)] = LoadSkinPixmap(skinFolder, name);
  }
  loaded_ = true;
}

const QPixmap* CompositeImages::Picture(const std::string& name) const {
  const auto found = pictures_.find(name);
  // A null pixmap is reported as absent, like an unknown name. The returned pointers stay valid
  // because std::map does not move its elements and the map is not changed after loading.
  return found == pictures_.end() || found->second.isNull() ? nullptr : &found->second;
}

ButtonLooks CompositeImages::Looks(CompositeSet set) const {
  const SetFiles files = FilesOf(set);
  ButtonLooks looks;
  looks.normal = Picture(files.normal);
  looks.over = Picture(files.over);
  looks.down = Picture(files.down);
  looks.disabled = Picture(files.disabled);
  looks.checked = looks.down;
  return looks;
}

}  // namespace keyvane
