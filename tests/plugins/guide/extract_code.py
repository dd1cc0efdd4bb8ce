"""Writes the code of the plug-in authors' guide into the files that it names.

A fenced block whose info string names a file ("```cpp myplugins.cpp") belongs to that file; the blocks of one file,
put together in the order of the guide, are that file whole. A C or C++ block starts with a #line, so that the
compiler's messages point into the guide. Usage: extract_code.py <guide> <folder> <file>...; each file named must
have a block.
"""
import pathlib
import sys


def blocks_by_file(guide):
    files = {}
    target = None
    inside = False
    for number, line in enumerate(guide.read_text(encoding="utf-8").splitlines(), start=1):
        if line.startswith("```"):
            if inside:
                inside, target = False, None
                continue
            inside = True
            words = line[3:].split()
            target = words[1] if len(words) > 1 else None
            if target:
                text = files.setdefault(target, [])
                if words[0] in ("c", "cpp"):
                    text.append(f'#line {number + 1} "{guide}"')
            continue
        if target:
            files[target].append(line)
    return files


def main():
    guide, folder, wanted = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
    files = blocks_by_file(guide)
    folder.mkdir(parents=True, exist_ok=True)
    for name in wanted:
        if name not in files:
            sys.exit(f"{guide}: no code block names {name}")
        (folder / name).write_text("\n".join(files[name]) + "\n", encoding="utf-8")


main()
