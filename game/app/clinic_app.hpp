// ClinicApp: the one application object. It fixes the design resolution, starts the music
// and opens the first loading screen; it holds no state of its own.
#pragma once

#include "engine/core/application.hpp"

class ClinicApp : public engine::Application {
public:
    [[nodiscard]] engine::ContextAttributes contextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
