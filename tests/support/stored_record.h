// Storing a record in a file of its own and reading it back, as the program keeps its parameters.
#pragma once

#include "foundation/files/diskfile.h"
#include "support/scratch_folder.h"

namespace test {

// A new record, read from the file that `written` wrote.
template <class Record>
Record written_and_read(const Record& written) {
    const scratch_folder folder;
    {
        quorin::diskfile file(folder.path("record"), "wb");
        written.write(file);
        file.close();
    }
    quorin::diskfile file(folder.path("record"), "rb");
    Record read;
    read.read(file);
    return read;
}

}  // namespace test
