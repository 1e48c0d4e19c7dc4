// An output stream whose every line goes to the page: console.log and <pre id="events">.
#pragma once

#include <ostream>
#include <streambuf>

namespace web {

// The text goes to the page as engine::writePageText has it: the finished lines all at once.
class PageLines : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    // Whole runs of text at once (a line is written as one string): one append, not one a character.
    std::streamsize xsputn(const char* text, std::streamsize n) override;
};

class PageStream : public std::ostream {
public:
    PageStream() : std::ostream(&lines_) {}

private:
    PageLines lines_;
};

}  // namespace web
