// What the tests of this folder share.
#pragma once

#include <string>

#include "foundation/archive/archivable.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace test {

// The text of whatever the call throws.
template <class Call>
std::string failure_of(Call call) {
    // Only the program's own two exception types become text. Anything else passes through and
    // fails the test that called.
    try {
        call();
    } catch (const quorin::text_error& error) {
        return error.what();
    } catch (const quorin::exception& error) {
        return error.what();
    }
    // A fixed text instead of an empty one lets a table list accepted and refused cases side by
    // side.
    return "(no failure)";
}

// A chunk file that `write` fills, open for reading.
class written_file {
public:
    // The callback writes straight after the header. The file is then closed, reopened and read
    // past that header, so a test starts at the first chunk that the callback wrote.
    template <class Write>
    explicit written_file(Write write) {
        const quorin::pathspec path(folder_.path("items"));
        file.open(path, "wb");
        file.write_header("test", 1);
        write(file);
        file.close();
        file.open(path, "rb");
        file.read_header("test");
    }

private:
    // Declared before the file, so the folder exists when the file is opened and is removed only
    // after the file has been destroyed.
    scratch_folder folder_;

public:
    quorin::chunkfile file;
};

inline void store_and_load(const quorin::archivable& from, quorin::archivable& to) {
    written_file stored([&](quorin::chunkfile& file) { from.store(file, "p_"); });
    to.load(stored.file, "p_");
}

inline std::string wkt_of(const std::string& code, const std::string& format = "wkt1") {
    // Needs GDAL's command line tools on the path of the shell.
    return shell_output("gdalsrsinfo --single-line -o " + format + " " + code);
}

template <class Coordsys>
Coordsys placed(const quorin::geotransform& transform, quorin::int_size size = {101, 51}) {
    // The default 101 by 51 points span 100 by 50 steps, which keeps percentages easy to check: 50
    // % along z is position 25.
    Coordsys cs;
    cs.set_raster_size(size);
    cs.set_geotransform(transform);
    return cs;
}

inline quorin::dem_coordsys on_earth(const std::string& code,
                                     const quorin::geotransform& transform = {0, 1, 0, 0, 0, 1},
                                     quorin::int_size size = {101, 51}) {
    auto cs = placed<quorin::dem_coordsys>(transform, size);
    cs.set_wkt(wkt_of(code));
    return cs;
}

}  // namespace test
