"""Reference figures of outlines for the geometry tests, computed with shapely.

Reads a JSON list of cases from stdin, each {"outline": [x, y, theta, ...], "pieces": N}:
(x, y, theta) triples, theta the signed sweep of the edge leaving the vertex. Arcs are
replaced by polygons of N pieces (and of 4096 pieces for area and length). Writes one
JSON object per case: signed area, length, whether the outline is simple, whether two
edges cross away from their ends (points nearer than 0.1 in x and y count as one), and the
least rotated rectangle of points on the arcs (lower) and of those points together with
the corners of polygons drawn around the arcs (upper); the true rectangle lies between.
"""
import json
import math
import sys

from shapely.geometry import LinearRing, LineString, MultiPoint, Polygon


def arc_points(x1, y1, x2, y2, theta, pieces, outside=False):
    """Points after (x1, y1) up to (x2, y2) along the edge; tangent corners when outside."""
    if theta == 0:
        return [(x2, y2)]
    c = math.hypot(x2 - x1, y2 - y1)
    h = abs(theta)
    r = c / (2 * math.sin(h / 2))
    # centre on the left of the chord for a counter-clockwise sweep below a half turn
    lx, ly = -(y2 - y1) / c, (x2 - x1) / c
    off = math.copysign(1.0, theta) * (c / 2) / math.tan(h / 2)
    cx, cy = (x1 + x2) / 2 + lx * off, (y1 + y2) / 2 + ly * off
    a1 = math.atan2(y1 - cy, x1 - cx)
    step = theta / pieces
    pts = []
    for k in range(1, pieces + 1):
        if outside:
            a = a1 + step * (k - 0.5)
            rr = r / math.cos(step / 2)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        if k == pieces:
            pts.append((x2, y2))
        else:
            a = a1 + step * k
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ring(outline, pieces, outside=False):
    n = len(outline) // 3
    pts = []
    for i in range(n):
        j = (i + 1) % n
        x1, y1, t = outline[3 * i: 3 * i + 3]
        x2, y2 = outline[3 * j], outline[3 * j + 1]
        pts.extend(arc_points(x1, y1, x2, y2, t, pieces, outside))
    return pts


def edge_lines(outline, pieces):
    n = len(outline) // 3
    lines = []
    for i in range(n):
        j = (i + 1) % n
        x1, y1, t = outline[3 * i: 3 * i + 3]
        x2, y2 = outline[3 * j], outline[3 * j + 1]
        lines.append(((x1, y1), (x2, y2), LineString([(x1, y1)] + arc_points(x1, y1, x2, y2, t, pieces))))
    return lines


def coords_of(geom):
    if hasattr(geom, "geoms"):
        return [c for g in geom.geoms for c in coords_of(g)]
    return list(geom.coords)


def crossing(outline, pieces=512):
    lines = edge_lines(outline, pieces)
    for i in range(len(lines)):
        for j in range(i + 1, len(lines)):
            ends = [lines[i][0], lines[i][1], lines[j][0], lines[j][1]]
            meet = lines[i][2].intersection(lines[j][2])
            for x, y in coords_of(meet):
                if not any(abs(x - ex) < 0.1 and abs(y - ey) < 0.1 for ex, ey in ends):
                    return True
    return False


def figures(case):
    outline = case["outline"]
    fine = ring(outline, 4096)
    poly = Polygon(fine)
    sign = 1.0 if LinearRing(fine).is_ccw else -1.0
    coarse = ring(outline, case.get("pieces", 32))
    lower = MultiPoint(coarse).minimum_rotated_rectangle.area
    upper = MultiPoint(coarse + ring(outline, case.get("pieces", 32), True)).minimum_rotated_rectangle.area
    return {
        "area": sign * poly.area,
        "length": poly.exterior.length,
        "simple": bool(poly.is_valid),
        "crossing": crossing(outline),
        "rect_lower": lower,
        "rect_upper": upper,
    }


def main():
    cases = json.load(sys.stdin)
    json.dump([figures(c) for c in cases], sys.stdout)


if __name__ == "__main__":
    main()
