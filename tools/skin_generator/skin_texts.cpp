/*
 * Holds the fixed text tables a skin file carries: captions and effect names, each with a Chinese
 * and an English value, and the main window's link keys. Each table is a function-local static
 * built on first call, so every caller gets a reference to the same vector.
 */
#include "skin_texts.h"

namespace skin_gen {

const std::vector<TextPair>& CaptionTexts() {
  // The keys here become the left side of the Control_Name and Control_Name1 lines.
  static const std::vector<TextPair> texts{
      {"Usb", "回报率", "Report rate (Hz)"},
      {"Color", "颜色", "Color"},
      {"JColor", "底色", "Base color"},
      {"DC", "多彩", "Multicolor"},
      {"Tool", "工具", "Tools"},
  };
  return texts;
}

const std::vector<TextPair>& EffectNames() {
  // Keys are the effect numbers as strings "1" to "20", in order, so the ini lines read "1=...",
  // "2=..." and so on.
  static const std::vector<TextPair> names{
      {"1", "波浪", "Wave"},
      {"2", "流光", "Stream"},
      {"3", "穿梭", "Shuttle"},
      {"4", "光谱循环", "Spectrum Cycle"},
      {"5", "呼吸", "Breathing"},
      {"6", "常亮", "Static"},
      {"7", "按键触发", "Reactive"},
      {"8", "涟漪", "Ripple"},
      {"9", "雨滴", "Raindrops"},
      {"10", "星光", "Starlight"},
      {"11", "烟花", "Fireworks"},
      {"12", "上下滚动", "Rolling"},
      {"13", "心跳", "Heartbeat"},
      {"14", "十字", "Crosshair"},
      {"15", "激光", "Laser"},
      {"16", "单色微光", "Glow"},
      {"17", "预设颜色", "Preset Colors"},
      {"18", "扩散与汇聚", "Spread & Converge"},
      {"19", "模式 19", "Mode 19"},
      {"20", "自定义", "Custom"},
  };
  return names;
}

const std::vector<std::pair<const char*, const char*>>& LinkAddresses() {
  // Each pair becomes one "key=address" line in the SCREEN section of the main file.
  static const std::vector<std::pair<const char*, const char*>> links{
      {"Link", "https://keyvane.org/"},
      {"Link1", "https://keyvane.org/community"},
      {"Link2", "https://keyvane.org/gallery"},
  };
  return links;
}

}  // namespace skin_gen
