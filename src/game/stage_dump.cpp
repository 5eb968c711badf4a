/*
 * Writes a snapshot of the stage as JSON text straight to the given stream, without changing the
 * stage. WriteStageDump prints the braces, keys and commas between sections, and the helpers each
 * print one complete value in between, so the output is valid only if both sides keep to that
 * split. The lists of enemies and items leave out unused records.
 */
#include "game/stage_dump.h"

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/enemy_c.h"
#include "actors/enemy_d.h"
#include "actors/hero.h"
#include "actors/items.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "actors/screen_change.h"
#include "game/stage_frame.h"
#include "stage/camera.h"
#include "system/error_box.h"

namespace {

// Floats are printed with nine significant digits, enough to read a float back exactly. The slot i
// is also the member's place in the JSON array, so members are written whatever their state.
void WriteMember(std::FILE* out, int i) {
    std::fprintf(out, "{\"state\": %d, \"x\": %.9g, \"y\": %.9g, \"formationSlot\": %d}",
                 memberState[i], members[i].x, members[i].y, formationSlot[i]);
}

// The live records of each enemy kind, {index, state, x, y} each.
template <class Enemy>
void WriteEnemyTable(std::FILE* out, const char* name, const Enemy (&table)[kEnemyRecords]) {
    std::fprintf(out, "\"%s\": [", name);
    // The comma hangs on the first record written, not on i, because record 0 may be free. With
    // records 0 and 3 live the list holds two objects, with index 0 and 3; with none it is [].
    bool first = true;
    for (int i = 0; i < kEnemyRecords; ++i) {
        const Enemy& e = table[i];
        if (e.state == kEnemyFree) continue;
        std::fprintf(out, "%s{\"index\": %d, \"state\": %d, \"x\": %.9g, \"y\": %.9g}",
                     first ? "" : ", ", i, e.state, e.x, e.y);
        first = false;
    }
    std::fprintf(out, "]");
}

void WriteEnemies(std::FILE* out) {
    std::fprintf(out, "{");
    WriteEnemyTable(out, "A", enemyTableA);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "B", enemyTableB);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "C", enemyTableC);
    std::fprintf(out, ", ");
    WriteEnemyTable(out, "D", enemyTableD);
    std::fprintf(out, "}");
}

void WriteItems(std::FILE* out) {
    std::fprintf(out, "[");
    bool first = true;
    for (const Item& item : itemTable) {
        if (!item.inUse) continue;
        // Seventeen significant digits are enough to restore a double exactly.
        std::fprintf(out, "%s{\"x\": %.17g, \"y\": %.17g, \"type\": %d}", first ? "" : ", ", item.x,
                     item.y, item.type);
        first = false;
    }
    std::fprintf(out, "]");
}

void WriteDragon(std::FILE* out) {
    std::fprintf(out, "{\"phase\": %d, \"step\": %d, \"dragonHp\": %d}", dragon.phase, dragon.step,
                 dragon.dragonHp);
}

}  // namespace

// The brace opened here is closed by the last print, after the error flag.
void WriteStageDump(std::FILE* out, long frame) {
    std::fprintf(out, "{\"frame\": %ld,\n", frame);
    std::fprintf(out,
                 " \"hero\": {\"x\": %.9g, \"y\": %.9g, \"hitPoints\": %d, \"facing\": %d, "
                 "\"control\": %d, \"attacking\": %d},\n",
                 hero.x, hero.y, hero.hitPoints, hero.facing, hero.control, hero.attacking);
    std::fprintf(out,
                 " \"pi_x\": %d, \"pi_y\": %d, \"scrollX\": %.9g, \"scrollY\": %.9g, "
                 "\"transitionDir\": %d,\n",
                 pi_x, pi_y, scrollX, scrollY, transitionDir);
    std::fprintf(out, " \"members\": [");
    for (int i = 0; i < kPartySize; ++i) {
        if (i > 0) std::fprintf(out, ", ");
        WriteMember(out, i);
    }
    std::fprintf(out, "],\n \"enemies\": ");
    WriteEnemies(out);
    std::fprintf(out, ",\n \"items\": ");
    WriteItems(out);
    std::fprintf(out, ",\n \"projectiles\": %d,\n \"bossActive\": %d,\n \"dragon\": ",
                 CountProjectiles(), bossActive);
    WriteDragon(out);
    std::fprintf(out, ",\n \"errorFlag\": %d}\n", voSystem::errorFlag);
}
