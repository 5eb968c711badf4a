/*
 * Holds the shared picture ids; a reset zeroes them without releasing pictures.
 */
#include "stage/stage_assets.h"

StageSheets sheets;

void ResetStageSheets() {
    sheets = StageSheets{};
}
