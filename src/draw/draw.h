// The drawing engine, voDraw: display, sprite objects, drawing, presentation,
// picture packs.
#pragma once

#include "draw/display.h"
#include "draw/drawing.h"
#include "draw/effects.h"
#include "draw/pack.h"
#include "draw/pixel_tables.h"
#include "draw/present.h"
#include "draw/sprites.h"
#include "draw/wipe.h"
