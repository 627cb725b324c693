#pragma once

// Opens a console of the program's own and points standard output and standard error at it.
void OpenDebugConsole();
