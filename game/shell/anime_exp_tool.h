#pragma once
// A marker that layouts may carry; it has no fields and does nothing.
#include "engine/core/core.h"

class AnimeExpTool : public lumo::Component {
public:
    bool WantsUpdate() const override { return false; }
};
