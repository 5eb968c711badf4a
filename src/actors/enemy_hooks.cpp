// Where the enemy kinds plug into the stage and the party. Until the kinds
// exist no spawner is registered and no enemy touches a member.
#include "actors/party.h"
#include "stage/stage_files.h"

void RegisterEnemySpawners() {}

int EnemyContactSum(float, float, int) {
    return 0;
}
