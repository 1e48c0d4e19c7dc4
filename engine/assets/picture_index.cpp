#include "engine/assets/picture_index.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace engine {

PictureIndex readPictureIndex(const std::string& dir) {
    PictureIndex index;
    std::ifstream in(dir + "/" + kPictureIndexFile);
    if (!in) return index;
    std::string line;
    std::getline(in, line);  // the header
    int bad = 0, lineNo = 1, firstBad = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string name;
        double width = 0, height = 0;
        IndexedPicture entry;
        if (std::getline(fields, name, '\t') && fields >> width >> height >> entry.bytes &&
            !name.empty() && width >= 1 && height >= 1) {
            entry.size = {float(width), float(height)};
            index[name] = entry;
        } else if (bad++ == 0) {
            firstBad = lineNo;
        }
    }
    if (bad > 0)
        log(std::string(kPictureIndexFile) + ": " + std::to_string(bad) +
            " bad line(s) left out, the first is line " + std::to_string(firstBad));
    return index;
}

}  // namespace engine
