#pragma once

// The pictures, fonts, model and impulse response compiled into the program.
// Code that knows a resource reads it directly by its generated name
// (BinaryData::ir_wav, BinaryData::ir_wavSize); this lookup serves names that
// are only known at run time.

// Returns the bytes of the resource with that resource name (not its file
// name: "model3_nam", not "model3.nam") and sets size to their count, or
// returns null with size 0 when no resource has that name. Null and empty
// names are unknown.
const char* findResource (const char* name, int& size);
