// Working files and child programs: everything that creates, replaces or
// runs something on the user's disk goes through these few functions.
#include "shared/temp_files.h"

#include "platform/dos.h"
#include "shared/screen_kit.h"

#include <cstdint>
#include <memory>

namespace {

void space_error(const char* reason) {
    dos::Stream& out = dos::std_out();
    out.write("\n\nTEMPORARY FILE CREATION ERROR!\n\n");
    out.write(reason);
    out.write("\n\n");
}

// Copies from to to in blocks; false when either cannot be opened or a
// write fails.
bool block_copy(const std::string& from, const std::string& to) {
    // The same size serves as the stream buffer of both files and as the read block, so each loop
    // pass moves at most one buffer's worth.
    constexpr size_t kBlock = 32767;
    dos::StreamPtr in = dos::open(from, "rb", kBlock);
    if (!in) {
        return false;
    }
    dos::StreamPtr out = dos::open(to, "wb", kBlock);
    if (!out) {
        return false;
    }
    auto buf = std::make_unique<uint8_t[]>(kBlock);
    for (;;) {
        size_t n = in->read(buf.get(), kBlock);
        if (n == 0) {
            break;
        }
        out->write_bytes(buf.get(), n);
    }
    // A failed write inside the loop is not checked there; it surfaces here through the stream's
    // error flag, together with the flush result and any read error.
    return !in->error() && out->flush() == 0 && !out->error();
}

} // namespace

dos::StreamPtr open_reported(const std::string& name, const char* mode) {
    dos::StreamPtr s = dos::open(name, mode);
    if (!s) {
        // Mode 1 holds the message until the user answers, so the caller gets null only after the
        // complaint was seen.
        message_box("CANNOT OPEN:", name, "", "PRESS ENTER TO CONTINUE ", 1);
    }
    return s;
}

int check_disk_space(const std::string& source) {
    const dos::DiskFree df = dos::disk_free();
    // This value from disk_free is taken as a failed query, and the check refuses rather than
    // guessing.
    if (df.sectors_per_cluster == 0xFFFF) {
        space_error("UNABLE TO READ DISK FREE SPACE\n\n");
        return -1;
    }
    const uint32_t free_bytes = df.available_clusters * df.bytes_per_sector * df.sectors_per_cluster;
    const long length = dos::file_length(source);
    // A source whose length cannot be read needs no room, so the check passes.
    if (length < 0) {
        return 0;
    }
    const uint64_t cluster = uint64_t{df.bytes_per_sector} * df.sectors_per_cluster;
    // With a 10000-byte source and 4096-byte clusters, needed is 2 * 14096 = 28192, and free_bytes
    // must exceed it strictly.
    const uint64_t needed = 2 * (static_cast<uint64_t>(length) + cluster);
    if (free_bytes > needed) {
        return 0;
    }
    space_error("NOT ENOUGH DISK SPACE!\n\n");
    return -1;
}

dos::StreamPtr create_temp(const std::string& name, const std::string& source) {
    if (check_disk_space(source) != 0) {
        return nullptr;
    }
    return dos::open(name, "w");
}

int replace_file(const std::string& working, const std::string& database) {
    if (dos::rename_file(working, database) == 0) {
        return 0;
    }
    // Another file system (or drive): copy beside the target, then rename.
    if (!dos::is_file(working)) {
        // If there is no working file to copy, the database is left untouched.
        return -1;
    }
    const std::string beside = database + ".$$$";
    if (!block_copy(working, beside) || dos::rename_file(beside, database) != 0) {
        // The partial copy is removed on either failure, while the database keeps its old content.
        dos::remove_file(beside);
        return -1;
    }
    // The working file goes only once the database holds the new copy.
    dos::remove_file(working);
    return 0;
}

bool file_exists(const std::string& name) { return dos::is_file(name); }

int run_child(const std::string& program, const std::vector<std::string>& args) {
    return dos::run_program(program, args);
}
