/*
 * Projectiles live in a fixed table whose slots are reused through inUse. FireProjectile looks up
 * the kind's row of rules, works out an angle and offers it to one slot after another until
 * LaunchProjectile accepts. UpdateProjectiles then takes each live record through UpdateAndDraw,
 * which moves, retires and draws it, and through Collide, which tests the hero and the members.
 * Records hold stage coordinates while the hero and members hold window coordinates, so scrollX
 * and scrollY must be subtracted before the two are compared.
 */
#include "actors/projectiles.h"

#include <cmath>

#include "actors/hero.h"
#include "actors/party.h"
#include "draw/draw.h"
#include "stage/camera.h"
#include "stage/heading.h"
#include "stage/stage_assets.h"
#include "stage/stage_files.h"
#include "stage/stage_sound.h"
#include "stage/truncate.h"
#include "system/frame_clock.h"

Projectile projectileTable[kProjectileRecords];

namespace {

using voSystem::frameTime;

// The sheet field indexes the sheetIds array in UpdateAndDraw, so the order there must agree with
// these rows.
struct KindRules {
    int kind;
    int sheet;
    int size;
    float speed;
    int hitMode;
    StageSound sound;  // as it is launched
};
constexpr KindRules kKinds[3] = {
    {kArrow, 0, 12, 100, 1, StageSound::kArrow},
    {kFireball, 1, 56, 300, 0, StageSound::kFireball},
    {kBreath, 2, 350, 0, 2, StageSound::kBreath},
};

const KindRules* RulesOf(int kind) {
    for (const KindRules& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// A fireball's column follows its direction at launch.
int FireballColumn(int angle) {
    // The limits are odd multiples of 22.5 degrees. Adding half a turn folds a negative angle onto
    // the opposite direction: -45 is treated as 135 and gives column 3.
    float r = angle / 57.29579162597656f;
    if (r < 0) r += kGamePi;
    if (r >= 0 && r < 0.392699) return 0;
    if (r < 1.1780970000000002) return 1;
    if (r < 1.963495) return 2;
    if (r < 2.7488930000000003) return 3;
    return 4;
}

// An arrow's column follows its angle in every frame.
int ArrowColumn(int angle) {
    // The quadrants meet on whole degrees: 45 still gives column 1, 46 gives column 2, and 226
    // wraps round to column 0.
    if (angle <= -45 || angle >= 226) return 0;
    if (angle <= 45) return 1;
    if (angle <= 135) return 2;
    return 3;
}

// Terrain on the border of a square of the given side, sampled every quarter
// side. Outside the map is open ground: the screen test removes such
// projectiles.
bool HitsTerrain(const Projectile& p, int size) {
    const int sx = Truncate(p.x - kFieldLeft);
    const int sy = Truncate(p.y - kFieldTop);
    // A size of 12 samples offsets 0, 3, 6, 9 and 12. The size must be at least 4, since a step of
    // 0 would never end the loop.
    const int step = size / 4;
    for (int d = 0; d <= size; d += step) {
        if (TerrainBlocked(sx + d, sy, false) || TerrainBlocked(sx + d, sy + size, false))
            return true;
    }
    // The corners are left out here because the first loop has tested them.
    for (int d = step; d < size; d += step) {
        if (TerrainBlocked(sx, sy + d, false) || TerrainBlocked(sx + size, sy + d, false))
            return true;
    }
    return false;
}

// This relies on gathering, carried and regrouping being the highest state numbers. A single
// member in a lower state, even a gone one, keeps projectiles moving.
bool PartyHeld() {
    for (int m = 0; m < kPartySize; ++m)
        if (memberState[m] < kMemberGathering) return false;
    return true;
}

// Every tenth of a second the next of three pictures, along a row or a column
// of the sheet.
void Animate(Projectile& p, int& picture) {
    p.animTimer += frameTime;
    if (p.animTimer > 0.1f) {
        p.animTimer = 0;
        if (++picture > 2) picture = 0;
    }
}

void UpdateAndDraw(Projectile& p) {
    // Breath ignores terrain.
    if (p.kind == kArrow && HitsTerrain(p, 12)) {
        // Clearing inUse does not leave the function, so the projectile is still drawn in this
        // frame.
        p.inUse = 0;
        PlayStageSound(StageSound::kArrowStrikes, p.x - scrollX);
    }
    if (p.kind == kFireball && HitsTerrain(p, 56)) p.inUse = 0;
    // Projectiles freeze while the party gathers, is carried or regroups.
    if (!PartyHeld()) {
        p.x += frameTime * p.vx;
        p.y += frameTime * p.vy;
    }
    const int sx = Truncate(scrollX);
    const int sy = Truncate(scrollY);
    // The margin is one cell on each side: a 12-pixel arrow stays in use until its corner is
    // beyond 812 or below -12 across the screen.
    if (p.y - sy > p.size + 600 || p.y - sy < -p.size || p.x - sx > p.size + 800 ||
        p.x - sx < -p.size)
        p.inUse = 0;
    switch (p.kind) {
        case kArrow:
            p.column = ArrowColumn(p.angle);
            break;
        case kFireball:
            Animate(p, p.row);
            break;
        case kBreath:
            Animate(p, p.column);
            p.lifeTimer += frameTime;
            if (p.lifeTimer > 2) p.inUse = 0;
            break;
    }
    const int sheetIds[3] = {sheets.arrows, sheets.fireball, sheets.breath};
    const int s = p.size;
    voDraw::Draw(Truncate(p.x) - sx, Truncate(p.y) - sy, sheetIds[p.sheet], s * p.column, s * p.row,
                 s * p.column + s, s * p.row + s);
}

bool Strikes(const Projectile& p, float centreX, float centreY) {
    // The target counts as a single point. An arrow, with half equal to 6, hits when that point is
    // less than 6 pixels away on both axes; breath reaches 175 pixels in a circle.
    const int half = p.size / 2;
    const float dx = std::fabs(half + p.x - scrollX - centreX);
    const float dy = std::fabs(half + p.y - scrollY - centreY);
    if (p.hitMode == 1) return dx < half && dy < half;
    return std::sqrt(dx * dx + dy * dy) < half;
}

// The hero first, then the members; a projectile that vanishes on its hit
// still reaches the targets after it in this frame.
void Collide(Projectile& p) {
    // The knock angle points back toward where the projectile came from, as MemberTakeHit expects:
    // 90 becomes 270, and 200 becomes 380 and then 20.
    int knock = p.angle + 180;
    if (knock > 360) knock -= 360;
    const float knockAngle = knock * kGamePi / 180;
    if (Strikes(p, hero.x + 48, hero.y + 48) && !hero.hitFlag) {
        HeroTakeHit(knockAngle);
        if (p.kind == kArrow) PlayStageSound(StageSound::kArrowStrikes, p.x - scrollX);
        // Breath has hitMode 2 and stays in use, so only hitFlag keeps it from striking the same
        // target again in the next frame.
        if (p.hitMode < 2) p.inUse = 0;
    }
    for (int m = 0; m < kPartySize; ++m) {
        const PartyMember& member = members[m];
        const int state = memberState[m];
        if (state == kMemberGone || state == kMemberFlying || state == kMemberGathering ||
            member.hitFlag)
            continue;
        if (!Strikes(p, member.x + 28, member.y + 28)) continue;
        MemberTakeHit(m, knockAngle);
        if (p.kind == kArrow) PlayStageSound(StageSound::kArrowStrikes, p.x - scrollX);
        if (p.hitMode < 2) p.inUse = 0;
    }
}

}  // namespace

void ResetProjectiles() {
    for (Projectile& p : projectileTable) p = Projectile{};
}

void FireProjectile(float x, float y, int kind, float targetX, float targetY) {
    const KindRules* rules = RulesOf(kind);
    if (!rules) return;
    int angle = 90;  // breath falls straight down
    if (kind != kBreath) {
        // The hero's position is in window coordinates, so an arrow's start is scrolled to match.
        // A fireball's start and target are both stage positions and need no scroll.
        const float dx = kind == kArrow ? (hero.x + 43) - (x - scrollX) : (targetX + 48) - (x + 28);
        const float dy = kind == kArrow ? (hero.y + 43) - (y - scrollY) : (targetY + 48) - (y + 28);
        angle = Truncate(HeadingTo(dx, dy) * 57.29579143313326);
    }
    for (int i = 0; i < kProjectileRecords; ++i) {
        // A 0 means the slot is taken. If no slot is free the loop runs out and no sound plays.
        if (!LaunchProjectile(i, x, y, angle, rules->size, kind)) continue;
        PlayStageSound(rules->sound, x - scrollX + rules->size / 2);
        return;
    }
}

int LaunchProjectile(int index, float x, float y, int angle, int size, int kind) {
    const KindRules* rules = RulesOf(kind);
    if (index < 0 || index >= kProjectileRecords || !rules) return 0;
    Projectile& p = projectileTable[index];
    if (p.inUse) return 0;
    p.sheet = rules->sheet;
    p.hitMode = rules->hitMode;
    p.column = kind == kFireball ? FireballColumn(angle) : 0;
    p.row = 0;
    p.animTimer = 0;
    p.lifeTimer = 0;
    p.angle = angle;
    // Breath has speed 0, so both velocities are 0 and it stays at its stage position until
    // lifeTimer passes 2 seconds or the screen test drops it.
    const float a = angle * kGamePi / 180;
    p.vx = std::cos(a) * rules->speed;
    p.vy = std::sin(a) * rules->speed;
    p.x = x;
    p.y = y;
    p.size = size;
    p.kind = kind;
    p.inUse = 1;
    return 1;
}

void UpdateProjectiles() {
    for (Projectile& p : projectileTable) {
        if (!p.inUse) continue;
        UpdateAndDraw(p);
        Collide(p);
    }
}

int CountProjectiles() {
    int n = 0;
    for (const Projectile& p : projectileTable) n += p.inUse != 0;
    return n;
}
