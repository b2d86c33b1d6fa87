#include "ui/main/default_image_notice.h"

namespace keyvane {

std::string DefaultImageNotice(ReloadOutcome outcome, const std::string& workingFile, bool chinese) {
  if (outcome == ReloadOutcome::kKeyboardNotReadable) {
    return chinese ? "无法读取键盘中的按键设置，窗口显示的是出厂设置。请重新插拔键盘后再试。"
                   : "The keyboard's key settings could not be read, so the window shows the factory "
                     "settings. Unplug the keyboard, plug it in again and reopen this window.";
  }
  return chinese ? "键盘的设置已读取，但无法保存到 " + workingFile +
                       "，窗口显示的是出厂设置。请检查文档文件夹是否可写，然后重新插拔键盘。"
                 : "The keyboard was read, but its settings could not be saved to " + workingFile +
                       ", so the window shows the factory settings. Check that your documents folder is "
                       "writable, then unplug and plug in the keyboard again.";
}

std::string ApplyOverDefaultQuestion(bool chinese) {
  return chinese ? "窗口显示的是出厂设置而不是键盘自己的设置。应用会把键盘的其他按键也改回出厂设置。仍要应用吗？"
                 : "The window shows factory settings, not the keyboard's own. Applying will also put every "
                   "other key of the keyboard back to its factory function. Apply anyway?";
}

}  // namespace keyvane
