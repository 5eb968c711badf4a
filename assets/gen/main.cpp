// picoratta-assets: draws every picture of the game and writes its stage files.
namespace gen {
int RunGenerators(int argc, char** argv);
}

int main(int argc, char** argv) {
    return gen::RunGenerators(argc, argv);
}
