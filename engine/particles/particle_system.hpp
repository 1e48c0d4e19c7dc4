// ParticleSystem: a node that runs one particle file. It emits around its own origin, and
// its particles move with it. A hidden system stands still (it neither emits nor ages its
// particles until shown again); a finished one unschedules itself and draws nothing.
// A missing or corrupt file gives an empty system that never shows anything.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/picture.hpp"
#include "engine/particles/particle_emitter.hpp"

namespace engine {

class ParticleSystem : public Node {
public:
    // Reads the particle file from the asset folder; it starts emitting at once.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    // Parses the file now (at launch), so that building a scene later parses nothing.
    static void preload(const std::string& plistFile);
    // From a configuration already read; nothing gives an empty system.
    explicit ParticleSystem(std::optional<ParticleConfig> config, std::string file = {});

    // Emission stops; the living particles live out their lives.
    void stopSystem();
    // Starts again from nothing, the duration counted from now.
    void resetSystem();
    // True while the system emits.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] std::size_t particleCount() const;
    // Emission is over and every particle has died (always true for an empty system).
    [[nodiscard]] bool isFinished() const;
    [[nodiscard]] const std::string& file() const { return file_; }
    // The file's settings; null for an empty system.
    [[nodiscard]] const ParticleConfig* config() const;
    [[nodiscard]] const char* typeName() const override { return "ParticleSystem"; }

protected:
    void draw(DrawList& list, const Affine& toWorld) const override;

private:
    void advance(double dt);
    [[nodiscard]] bool shownInTree() const;

    std::string file_;
    std::optional<ParticleEmitter> emitter_;
    PictureRef texture_;  // none: solid squares
    bool updating_ = false;
};

}  // namespace engine
