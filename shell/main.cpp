// The tumblet program: no options are read; everything happens in the game shell.
#include "shell/game_shell.h"

int main() { shell::RunGame(); }
