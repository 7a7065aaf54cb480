/*
 * Fills ten item tiles from a built-in name table, all labels first and then the pictures, so a
 * missing label also leaves every picture unset. A separate helper reads a whole file into memory.
 */
#include "game/rewards/image_manage.h"

#include <fstream>
#include <iterator>

#include "engine/core/core.h"

namespace {
const char* const kItems[ImageManage::kCount] = {"1-随机汽车", "2-火箭筒", "3-随即飞机", "4-散弹枪", "5-手雷无限",
                                                 "6-随机坦克", "7-双倍阳光", "8-冲锋枪", "9-手雷*10", "10-子弹无限"};
}  // namespace

void ImageManage::Start() {
    dirs.assign(std::begin(kItems), std::end(kItems));
    for (int i = 0; i < kCount; ++i) {
        if (i >= int(texts.size()) || !texts[size_t(i)]) {
            lumo::Log::Error("ImageManage: texts has no entry " + std::to_string(i));
            return;
        }
        const std::string& entry = dirs[size_t(i)];
        // Keeps what follows the first dash: "9-手雷*10" becomes "手雷*10". Without a dash, npos + 1
        // wraps to 0 and the whole entry is kept.
        texts[size_t(i)]->text = entry.substr(entry.find('-') + 1);
    }
    for (int i = 0; i < kCount; ++i) {
        if (i >= int(images.size()) || !images[size_t(i)] || i >= int(imageList.size())) {
            lumo::Log::Error("ImageManage: images or imageList has no entry " + std::to_string(i));
            return;
        }
        if (auto* image = images[size_t(i)]->GetComponent<lumo::Image>()) image->sprite = imageList[size_t(i)];
    }
}

std::vector<unsigned char> ImageManage::getImageByte(const std::string& imagePath) {
    std::ifstream file(imagePath, std::ios::binary);
    if (!file) {
        lumo::Log::Error("ImageManage: cannot read " + imagePath);
        return {};
    }
    // An empty file also gives an empty vector, but without the log line.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
