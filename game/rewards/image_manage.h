#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"

// Labels a fixed row of ten item tiles: text i gets the name of item i, object i the
// picture i. Lists shorter than ten end the labelling with an error in the log.
class ImageManage : public lumo::Component {
public:
    static constexpr int kCount = 10;
    std::vector<std::shared_ptr<lumo::Sprite>> imageList;
    std::vector<lumo::Ref<lumo::GameObject>> images;
    std::vector<lumo::Ref<lumo::Text>> texts;
    std::vector<std::string> dirs;  // "1-随机汽车" ..., filled when it starts

    void Start() override;
    // The bytes of a file, or none (logged) when it cannot be read.
    static std::vector<unsigned char> getImageByte(const std::string& imagePath);
};
