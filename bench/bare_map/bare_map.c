/* The yardstick of bench/map_speed.sh: the default map (128 x 128 cells over both start angles,
 * 7 and 7.01 rad/s, step 0.02, 20 s, until the separation is above 0.1) as a student who wants
 * speed and not the program's numbers would write it: float RK4 of the same equations, eight
 * pendulums at once in AVX2 with glibc's vector sinf and cosf, built with -O3 -march=native.
 * A lane whose cell is over takes the next cell at once. Writes x,y,seconds like ondrevi2-map.
 *   bare_map [CELLS] > map.csv */
#include <immintrin.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

/* GCC's vector extension: arithmetic works lane by lane, a plain float spreads over all lanes, and
   [l] reaches one. 32 bytes hold eight floats, so kLanes has to stay 8. */
typedef float v8 __attribute__((vector_size(32)));

/* The vector ABI's names, declared by hand: d for AVX2, N for unmasked, 8 lanes, v for a vector
   argument. They need libmvec at link time. */
__m256 _ZGVdN8v_sinf(__m256);
__m256 _ZGVdN8v_cosf(__m256);
static inline v8 vsin(v8 x) { return (v8)_ZGVdN8v_sinf((__m256)x); }
static inline v8 vcos(v8 x) { return (v8)_ZGVdN8v_cosf((__m256)x); }

enum { kLanes = 8, kFrames = 1000 };
static const float kStep = 0.02f, kGravity = 9.8f, kM1 = 1, kM2 = 0.5f, kL1 = 1, kL2 = 2;
static const float kPi = 3.14159265f;

typedef struct {
  v8 t1, w1, t2, w2;
} State;

/* Angular accelerations from the two coupled equations of motion, each solved by eliminating the
   other's acceleration. */
static inline void Rates(const State *x, v8 *a1, v8 *a2) {
  const float mt = kM1 + kM2;
  const v8 d = x->t2 - x->t1, s = vsin(d), c = vcos(d);
  const v8 s1 = vsin(x->t1), s2 = vsin(x->t2);
  const v8 n1 = (kM2 * kL1 * kL2 * s * x->w2 * x->w2 - mt * kGravity * kL1 * s1) +
                c * (kM2 * kL1 * kL1 * s * x->w1 * x->w1 + kM2 * kGravity * kL1 * s2);
  /* 1.5 - 0.5 * c * c with these constants, so between 1 and 1.5: the division cannot meet zero.
     d2 likewise stays between 4/3 and 2. */
  const v8 d1 = mt * kL1 * kL1 - kM2 * kL1 * kL1 * c * c;
  const float reduced = kM2 / mt * kM2 * kL2 * kL2;
  const v8 n2 = (-kM2 * kL1 * kL2 * s * x->w1 * x->w1 - kM2 * kGravity * kL2 * s2) +
                c * (-reduced * s * x->w2 * x->w2 + kM2 * kGravity * kL2 * s1);
  const v8 d2 = kM2 * kL2 * kL2 - reduced * c * c;
  *a1 = n1 / d1;
  *a2 = n2 / d2;
}

/* Starts from x and takes only the slopes from k: an angle's slope is k's angular velocity. */
static inline State Moved(const State *x, float h, const State *k, const v8 *a1, const v8 *a2) {
  State m = {x->t1 + h * k->w1, x->w1 + h * *a1, x->t2 + h * k->w2, x->w2 + h * *a2};
  return m;
}

/* Each stage needs the slopes of the one before, so the order is fixed; x stays unchanged until
   all four are known. */
static inline void Step(State *x) {
  v8 a1[4], a2[4];
  State s[4];
  s[0] = *x;
  Rates(&s[0], &a1[0], &a2[0]);
  s[1] = Moved(x, kStep / 2, &s[0], &a1[0], &a2[0]);
  Rates(&s[1], &a1[1], &a2[1]);
  s[2] = Moved(x, kStep / 2, &s[1], &a1[1], &a2[1]);
  Rates(&s[2], &a1[2], &a2[2]);
  s[3] = Moved(x, kStep, &s[2], &a1[2], &a2[2]);
  Rates(&s[3], &a1[3], &a2[3]);
  const float e = kStep / 6;
  x->t1 += e * (s[0].w1 + 2 * (s[1].w1 + s[2].w1) + s[3].w1);
  x->w1 += e * (a1[0] + 2 * (a1[1] + a1[2]) + a1[3]);
  x->t2 += e * (s[0].w2 + 2 * (s[1].w2 + s[2].w2) + s[3].w2);
  x->w2 += e * (a2[0] + 2 * (a2[1] + a2[2]) + a2[3]);
}

int main(int argc, char **argv) {
  const int cells = argc > 1 ? atoi(argv[1]) : 128;
  const int total = cells * cells;
  int *frames = malloc(sizeof(int) * (size_t)total);
  int cell[kLanes] = {0}, frame[kLanes] = {0}, next = 0, active = 0;
  State a = {{0}, {0}, {0}, {0}}, b = {{0}, {0}, {0}, {0}};
  /* The root of the summed squares of the bobs' greatest distances, 2 and 6: sqrt(40), about 6.32. */
  const float divisor = sqrtf(4 * kL1 * kL1 + 4 * (kL1 + kL2) * (kL1 + kL2));
  for (int l = 0; l < kLanes; ++l) cell[l] = -1;
  for (;;) {
    for (int l = 0; l < kLanes; ++l) {
      /* A lane still busy keeps its cell; once the cells run out, a free lane stays at -1. */
      if (cell[l] >= 0 || next >= total) continue;
      const int c = next++;
      const float step = 2 * kPi / (float)cells;
      cell[l] = c;
      frame[l] = 0;
      /* The cell's centre: of 128 cells a side, cell 130 is column 2, row 1, so t1 is -pi + 2.5 *
         step and t2 -pi + 1.5 * step. */
      a.t1[l] = b.t1[l] = -kPi + ((float)(c % cells) + 0.5f) * step;
      a.t2[l] = b.t2[l] = -kPi + ((float)(c / cells) + 0.5f) * step;
      a.w1[l] = 7;
      b.w1[l] = 7.01f;
      a.w2[l] = b.w2[l] = 0;
      ++active;
    }
    if (active == 0) break;
    /* Steps idle lanes too; their results are skipped below. */
    Step(&a);
    Step(&b);
    const v8 ax1 = kL1 * vsin(a.t1), ay1 = -kL1 * vcos(a.t1);
    const v8 bx1 = kL1 * vsin(b.t1), by1 = -kL1 * vcos(b.t1);
    const v8 ax2 = ax1 + kL2 * vsin(a.t2), ay2 = ay1 - kL2 * vcos(a.t2);
    const v8 bx2 = bx1 + kL2 * vsin(b.t2), by2 = by1 - kL2 * vcos(b.t2);
    const v8 dx1 = ax1 - bx1, dy1 = ay1 - by1, dx2 = ax2 - bx2, dy2 = ay2 - by2;
    const v8 squared = dx1 * dx1 + dy1 * dy1 + dx2 * dx2 + dy2 * dy2;
    /* Compares squares to spare the root: 0.01 * 40 = 0.4. */
    const v8 limit = (v8){0} + 0.1f * divisor * 0.1f * divisor;
    for (int l = 0; l < kLanes; ++l) {
      if (cell[l] < 0) continue;
      ++frame[l];
      if (squared[l] > limit[l] || frame[l] >= kFrames) {
        /* A separation first passed on frame 1000 still counts; -1 marks the limit. Cells finish
           out of order, hence the store by cell number. */
        frames[cell[l]] = squared[l] > limit[l] ? frame[l] : -1;
        cell[l] = -1;
        --active;
      }
    }
  }
  printf("x,y,seconds\n");
  for (int c = 0; c < total; ++c) {
    if (frames[c] < 0) {
      printf("%d,%d,\n", c % cells, c / cells);
    } else {
      printf("%d,%d,%.2f\n", c % cells, c / cells, frames[c] * (double)kStep);
    }
  }
  free(frames);
  return 0;
}
