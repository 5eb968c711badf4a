#include "stage/stage_assets.h"

StageSheets sheets;
