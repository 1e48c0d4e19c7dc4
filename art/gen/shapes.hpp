// Cartoon drawing helpers shared by every painter: thick dark outlines, soft highlights,
// and the few shapes the game repeats (teeth, eyes, germs, stars, drops, tubes).
#pragma once

#include <cairo.h>

#include <initializer_list>

#include "art/layout.hpp"
#include "art/manifest.hpp"

namespace art {

enum class Mood { Happy, Sad, Grin, KnockedOut, Worried };

[[nodiscard]] Colour mix(Colour a, Colour b, double t);
[[nodiscard]] Colour darker(Colour c, double amount = 0.45);
[[nodiscard]] Colour lighter(Colour c, double amount = 0.5);
void setColour(cairo_t* cr, Colour c, double alpha = 1.0);

// Paths (they only build the path).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void dropPath(cairo_t* cr, double cx, double cy, double w, double h);  // point up
// A molar: crown on top, two roots below when `crownUp`, else turned over.
void toothPath(cairo_t* cr, double cx, double cy, double w, double h, bool crownUp);
void cloudPath(cairo_t* cr, double cx, double cy, double w, double h);  // fills w x h

// Fill the current path and outline it in a darker shade of the fill.
void fillOutlined(cairo_t* cr, Colour fill, double lineWidth = 4, double alpha = 1.0);
void fillPlain(cairo_t* cr, Colour fill, double alpha = 1.0);
// A white gloss streak inside the box, for the cartoon shine.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
void vGradient(cairo_t* cr, double x, double y, double w, double h, Colour bottom, Colour top);

void drawTooth(cairo_t* cr, double cx, double cy, double w, double h, Colour fill, bool crownUp,
               double outline = 3);
void drawEyes(cairo_t* cr, double cx, double cy, double spacing, double r, Mood mood);
void drawMouthLine(cairo_t* cr, double cx, double cy, double w, Mood mood, double lineWidth = 5);
void drawGerm(cairo_t* cr, double cx, double cy, double r, Colour body, Mood mood);
void drawStar(cairo_t* cr, double cx, double cy, double r, Colour fill);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
void drawTick(cairo_t* cr, double cx, double cy, double size, Colour c);
void drawCross(cairo_t* cr, double cx, double cy, double size, Colour c);
// A thick rubbery tube through the points (cubic smooth), outlined, with a highlight line.
void drawTube(cairo_t* cr, std::initializer_list<Pt> points, double width, Colour c);
// A straight bar from a to b with rounded ends, outlined.
void drawBar(cairo_t* cr, Pt a, Pt b, double width, Colour c);

// Text, upright although the canvas is y up; centred on the point.
void drawText(cairo_t* cr, const char* text, double cx, double cy, double size, Colour fill,
              Colour outline, double outlineWidth);

}  // namespace art
