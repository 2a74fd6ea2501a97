# Helpers the scripts that make the test drawings share; sourced, not run.

# libplot stamps its PNG files with a "Creation Time" text chunk: drop that
# chunk (and only that) so that the renderings come out the same every time.
strip_png_time() { # file.png...
  python3 - "$@" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    out, i = [data[:8]], 8
    while i < len(data):
        n, = struct.unpack(">I", data[i:i + 4])
        chunk = data[i:i + 12 + n]
        if not (chunk[4:8] == b"tEXt" and chunk[8:22] == b"Creation Time\0"):
            out.append(chunk)
        i += 12 + n
    open(path, "wb").write(b"".join(out))
PY
}

# PostScript to PNG with Ghostscript, cropped to the BoundingBox.
gs_png() { # in.ps out.png dpi
  gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r"$3" \
    -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile="$2" "$1"
}
