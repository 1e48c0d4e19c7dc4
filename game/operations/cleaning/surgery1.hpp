// Operation 1, cleaning.
#pragma once

#include <memory>

#include "engine/core/layer.hpp"

class Surgery1 : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
};
