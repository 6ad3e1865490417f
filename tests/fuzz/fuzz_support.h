// What the client's fuzz targets share: a private scratch directory per
// process (the readers read from file names), fresh module state before
// every input, a queue of answers for the boxes a reader may open, and a
// small game for the readers that need a report read before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/program_exit.h"

namespace fuzz {

// The bytes of a fuzz input.
inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Called from LLVMFuzzerInitialize: the fuzzer's file and directory
// arguments become absolute paths (the target works in its scratch
// directory), the scratch directory becomes the working directory, and,
// with `confine`, the process is confined (below).
void Initialize(int* argc, char*** argv, bool confine = false);

// Makes the scratch directory of this process (in /dev/shm where there is
// one, else under TMPDIR; QUARN_FUZZ_TMP chooses another place; removed at
// exit) the working directory on the first call and empties it on every
// call, so that no file of one input reaches the next.
void Clear_Scratch();
// Writes a file into the working directory.
void Write_File(const std::string& name, std::string_view bytes);

// A fresh headless screen with `answers` queued as keys, each after a pause
// (so a box takes it as typed for it), a fresh toolkit, the client's state
// as start-up makes it and the world lists.
platform::Headless_Backend& Fresh_Client(std::string_view answers);
// Only the client's state and the world lists anew (a second pass of an
// input on the screen of the first).
void Fresh_World();

// Runs a reader: the ends of the program that inputs may lead to (an exit
// code, the answers running out) end the input; everything else goes on to
// the fuzzer.  Afterwards the world lists are disposed.
void Run(const std::function<void()>& reader);

// Reads the small built-in game (a report of version 6.0 for party 42, turn
// 25, with own units 101 to 104 and foreign units 201 and 202 in three
// regions) into the fresh world.
void Read_Small_Game();
// The bytes of that report.
std::string Small_Game_Report();

// Stops the input as a finding when a property of the reader does not hold:
// prints what differs (the first differing line of the two texts) and traps.
void Expect_Same(std::string_view what, std::string_view first, std::string_view second);

// Splits an input at the first occurrence of `mark` into the part before and
// the part after it (all of it in the first part when the mark is missing).
void Split(std::string_view input, std::string_view mark, std::string_view& first, std::string_view& rest);

// For a target whose input can name files and programs (the whole client,
// where typed keys reach every file form and the checker setting): from
// here on this process writes only below its scratch directory and the
// directories the fuzzer was given (corpus, artifacts), and starts no
// program.  A new mount namespace (in a new user namespace when the user
// may not make one otherwise) makes every other mount read-only; a seccomp
// filter refuses execve.  Where that cannot be had the process ends with a
// message.  QUARN_FUZZ_UNCONFINED leaves the process as it is.
void Confine(int argc, char** argv);

}  // namespace fuzz
