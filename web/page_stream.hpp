// An output stream whose every line goes to the page: console.log and <pre id="events">.
#pragma once

#include <ostream>
#include <streambuf>

namespace web {

// The text waits in the module until the page takes it, every finished line at once, when
// the module hands control back (clinic_web_take_lines): one call into the page for a
// whole run's lines, not one a line.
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
