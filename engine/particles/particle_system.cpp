#include "engine/particles/particle_system.hpp"

#include <algorithm>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/format_readers.hpp"
#include "engine/assets/parsed_files.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/picture.hpp"

namespace engine {
namespace {

std::uint8_t channel(float unit) {
    if (!(unit > 0)) return 0;  // NaN too
    return static_cast<std::uint8_t>(std::clamp(unit, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

namespace {
// Each file is parsed once; every system made from it starts from a copy of its settings.
// A missing file is logged by the asset reader; a bad one by the particle reader.
std::shared_ptr<const ParticleConfig> particleFile(const std::string& plistFile) {
    static ParsedFiles<ParticleConfig> files;
    return files.load(plistFile, readParticleText);
}
}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    std::optional<ParticleConfig> config;
    if (const auto parsed = particleFile(plistFile)) config = *parsed;
    return std::make_unique<ParticleSystem>(std::move(config), plistFile);
}

void ParticleSystem::preload(const std::string& plistFile) { (void)particleFile(plistFile); }

ParticleSystem::ParticleSystem(std::optional<ParticleConfig> config, std::string file)
    : file_(std::move(file)) {
    if (!config) return;
    if (!config->textureFileName.empty())
        texture_ = PictureCache::get().hold(config->textureFileName);
    emitter_.emplace(std::move(*config), random());
    resetSystem();
}

void ParticleSystem::stopSystem() {
    if (emitter_) emitter_->stop();
}

void ParticleSystem::resetSystem() {
    if (!emitter_) return;
    emitter_->reset();
    dirty();
    if (!updating_) {
        updating_ = true;
        scheduleUpdate([this](double dt) { advance(dt); });
    }
}

bool ParticleSystem::isActive() const { return emitter_ && emitter_->isEmitting(); }

std::size_t ParticleSystem::particleCount() const {
    return emitter_ ? emitter_->particles().count() : 0;
}

bool ParticleSystem::isFinished() const { return !emitter_ || emitter_->isFinished(); }

const ParticleConfig* ParticleSystem::config() const {
    return emitter_ ? &emitter_->config() : nullptr;
}

bool ParticleSystem::shownInTree() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void ParticleSystem::advance(double dt) {
    if (!shownInTree()) return;
    emitter_->update(dt);
    if (emitter_->isFinished()) {
        updating_ = false;
        unscheduleUpdate();  // the last thing done here: this callback is gone
    }
}

void ParticleSystem::draw(DrawList& list, const Affine& toWorld) const {
    if (!emitter_ || emitter_->particles().empty()) return;
    const Image* image = texture_ ? list.pixelsOf(*texture_) : nullptr;
    const Rect source = texture_ ? wholePicture(*texture_, image) : Rect();
    const float opacity = static_cast<float>(this->opacity()) / 255.f;
    const bool additive = emitter_->config().blendAdditive;
    const ParticleLanes& particles = emitter_->particles();
    for (std::size_t i = 0; i < particles.count(); ++i) {
        const Particle p = particles[i];
        if (p.size <= 0 || p.color.a <= 0) continue;
        DrawQuad q;
        q.image = image;
        q.picture = texture_.get();
        q.source = source;
        q.size = {p.size, p.size};
        q.transform = toWorld * Affine::translation(p.pos) * Affine::rotation(p.rotation) *
                      Affine::translation({-p.size / 2, -p.size / 2});
        q.tint = {channel(p.color.r), channel(p.color.g), channel(p.color.b),
                  channel(p.color.a * opacity)};
        q.additive = additive;
        list.add(q);
    }
}

}  // namespace engine
