#include "engine/core/random.hpp"

namespace engine {

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
