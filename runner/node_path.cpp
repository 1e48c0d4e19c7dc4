#include "runner/node_path.hpp"

#include <deque>
#include <sstream>
#include <vector>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"

namespace runner {
namespace {

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Breadth first, so that a member of the screen wins over a deeper node of the same name.
engine::Node* findBelow(const engine::Node* root, const std::string& name) {
    std::deque<const engine::Node*> queue(root->children().begin(), root->children().end());
    while (!queue.empty()) {
        const engine::Node* node = queue.front();
        queue.pop_front();
        if (node->name() == name) return const_cast<engine::Node*>(node);
        queue.insert(queue.end(), node->children().begin(), node->children().end());
    }
    return nullptr;
}

engine::Node* walk(engine::Node* from, const std::vector<std::string>& parts, size_t first) {
    for (size_t i = first; from && i < parts.size(); ++i) from = findBelow(from, parts[i]);
    return from;
}

}  // namespace

engine::Node* findNode(const std::string& path) {
    const auto parts = split(path);
    if (parts.empty()) return nullptr;
    auto stack = engine::Director::get().sceneStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->name() == parts[0]) return walk(*it, parts, 1);
    engine::Scene* running = engine::Director::get().runningScene();
    return running ? walk(running, parts, 0) : nullptr;
}

}  // namespace runner
