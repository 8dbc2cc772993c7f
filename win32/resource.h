// The numbers of the program's resources, shared by the resource script and the code.
#pragma once

#define IDI_QUENDRAL 1
#define IDB_WAVPACK 2
