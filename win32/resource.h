// The numbers of the program's resources, shared by the resource script and the code.
#pragma once

#define IDI_QUENDRAL 1
#define IDB_WAVPACK 2
// The about window's picture drawn for the screens of 125, 150 and 200 %.
#define IDB_WAVPACK_125 3
#define IDB_WAVPACK_150 4
#define IDB_WAVPACK_200 5
