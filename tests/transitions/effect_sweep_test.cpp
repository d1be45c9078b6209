// Every effect number at tiny and odd sizes and at the steps where
// arithmetic turns over, with and without the alternative style. Built with
// AddressSanitizer and UBSan (scripts/test) it finds any read or write past
// a picture. Also: seeded checksums of whole runs of the drawn effects, so a
// change of what an effect draws does not pass unnoticed.
#include <gtest/gtest.h>

#include <map>

#include "effect_fixture.h"
#include "platform/raster/parallel_rows.h"

namespace lumivane::transitions {
namespace {

using namespace testing;
using T = TIETransitionType;

// For each effect number, each size and each style this builds one rig and draws the listed steps
// on it in order, checking every frame's size and every pixel's alpha; the ASSERTs stop the whole
// test at the first failure, and the message names the effect.
TEST(EffectSweepTest, EveryEffectAtTinySizes) {
  // Sizes of a single pixel, a single row and a single column sit beside two small odd sizes, so
  // each effect meets pictures only one line wide or high along either axis.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {1, 2}, {3, 3}, {7, 5}};
  // The steps are the run's two ends, the first two steps after the start, the three around the
  // middle and the one before the end; they are drawn in this order, so each frame follows the one
  // before it as a run's would, not from a fresh engine.
  const std::vector<int> steps = {0, 1, 2, 511, 512, 513, 1023, 1024};
  // Numbers run from 1 through kLastEffect inclusive; T(n) converts each plain number to the
  // effect type.
  for (int n = 1; n <= kLastEffect; ++n) {
    // Each size is unpacked into width and height by a structured binding.
    for (auto [w, h] : sizes) {
      // Both styles are drawn, because the alternative style can add dividing lines and other
      // drawing that the plain style leaves out.
      for (bool alternative : {false, true}) {
        // A fresh rig per effect, size and style, so nothing one combination leaves in the engine
        // reaches the next.
        EffectRig rig(T(n), CodedSource(w, h), CodedTarget(w, h), alternative);
        for (int step : steps) {
          // The frame is the engine's current picture, read straight after this step is drawn.
          const Bitmap& frame = rig.Frame(step);
          // The engine must hand back a frame of the pictures' own size, even at 1 x 1.
          ASSERT_EQ(frame.width(), w) << n;
          ASSERT_EQ(frame.height(), h) << n;
          // Shifting by 24 leaves only the alpha byte, which must be 0xFF at every pixel; the
          // unsigned literal matches the 32-bit pixel type. A non-opaque pixel would also fail
          // Decode, which requires the opaque mask.
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(frame.Pixel(x, y) >> 24, 0xFFu)
                  << "effect " << n << " " << w << "x" << h << " step " << step;
        }
        // The drawn effects of the first group reach the whole target by
        // themselves at the last step, but for the fade into the colour, the
        // random ones, the forward page flips' edge line on the first column,
        // the cubes' veil and the dividing lines of the alternative style
        // (the run's end copies the target after them).
        const bool cube = (n >= 215 && n <= 218) || (n >= 237 && n <= 240);
        // An effect counts as reaching the target unless it is one of the five named types or one
        // of the eight cube numbers covered by the two ranges above.
        const bool reaches_target = T(n) != T::iettFadeOut && T(n) != T::iettRandomPoints &&
                                    T(n) != T::iettRandomBoxes && T(n) != T::iettPageFlip &&
                                    T(n) != T::iettPageFlip2 && !cube;
        // Only group 1, only effects that reach the target and only the plain style are checked;
        // the view read here is the frame of step 1024, the last one the loop above drew.
        if (EffectGroup(T(n)) == 1 && reaches_target && !alternative) {
          // Every pixel must decode to the target's own pixel at its own place; Origin is wrapped
          // in parentheses because the comma in its braces would otherwise split the macro's
          // arguments.
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(Decode(rig.engine.CurrentView().Pixel(x, y)), (Origin{'T', x, y}))
                  << "effect " << n << " " << w << "x" << h << " alternative " << alternative;
        }
      }
    }
  }
}

// FNV-1a over the bitmap's bytes, chained: the hash passed in is the result for the frames before,
// so the order of frames changes the result as much as their content does.
uint64_t Fnv1a(uint64_t hash, const Bitmap& b) {
  // The pixels are read as raw bytes, so the hash depends on how they lie in memory, including the
  // platform's byte order, and covers all byte_size() bytes from data().
  const auto* bytes = reinterpret_cast<const uint8_t*>(b.data());
  // Each byte is XORed in and then multiplied by the 64-bit FNV prime; unsigned overflow wraps
  // modulo 2^64, which the hash relies on and which is well defined.
  for (size_t i = 0; i < b.byte_size(); ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  // Returning the updated hash lets the caller feed it back in for the next frame.
  return hash;
}

// A whole run of an effect on 37 x 23 pictures, frames every 20 steps and
// 20 ms as a one-second run draws them, hashed frame after frame.
uint64_t RunChecksum(int n, bool alternative) {
  // A manual clock moves only when the loop advances it, so effects that follow the clock see the
  // same times on every run.
  platform::ManualTickClock clock;
  // The rig draws from coded 37 x 23 pictures, an odd size on both axes, so rounding in an effect
  // shows up in the hash.
  EffectRig rig(T(n), CodedSource(37, 23), CodedTarget(37, 23), alternative, clock);
  // Both the seed and the entropy source are pinned to one constant, so whichever of the two the
  // engine's randomness draws on, the random effects draw alike every time.
  rig.engine.State().random.SetSeed(20240611);
  rig.engine.State().random.SetEntropySource([] { return 20240611u; });
  // A fixed background colour makes any effect that shows the background hash the same on every
  // run.
  rig.engine.SetBackground(0x00336699);
  // The start value is the standard 64-bit FNV offset basis.
  uint64_t hash = 0xCBF29CE484222325ull;
  // The step goes up by 20 except from 1020, where it goes up by 4: 0, 20, …, 1020, then 1024,
  // then 1044 ends the loop, so 53 frames are hashed and the last is the run's final step.
  for (int step = 0; step <= 1024; step += step == 1020 ? 4 : 20) {
    // Each frame is drawn and folded into the hash before the clock moves, so a frame sees the
    // time of its own tick.
    hash = Fnv1a(hash, rig.Frame(step));
    // Twenty milliseconds per frame matches the fixture's one-second run of a frame every 20
    // steps.
    clock.Advance(20);
  }
  // The hash covers every frame of the run, so a change in any single frame changes the result.
  return hash;
}

// A run of an effect on 480 x 270 pictures, large enough for the raster
// layer to share its rows between threads, hashed frame after frame.
uint64_t LargeRunChecksum(int n, bool alternative, int threads) {
  // The thread count is a setting of the raster layer, not of the rig, so it is set before the rig
  // prepares its pictures and draws.
  platform::raster::SetRasterThreads(threads);
  // Both runs of a comparison get their own manual clock starting from the same point, so
  // clock-following effects cannot differ between them.
  platform::ManualTickClock clock;
  // At 480 x 270 the raster layer shares its rows between threads, which the 37 x 23 runs are too
  // small to cause.
  EffectRig rig(T(n), CodedSource(480, 270), CodedTarget(480, 270), alternative, clock);
  // The same seed and entropy source in both runs of a pair keep random choices from being the
  // cause of a difference; no background is set, so both use the engine's own.
  rig.engine.State().random.SetSeed(7);
  rig.engine.State().random.SetEntropySource([] { return 7u; });
  uint64_t hash = 0xCBF29CE484222325ull;
  // Six spaced steps rather than a full run keep this test affordable at this size; each is drawn
  // after the one before, so jumps between distant steps are covered too.
  for (int step : {0, 150, 400, 700, 1000, 1024}) {
    // Each frame is hashed into the running value as it is drawn.
    hash = Fnv1a(hash, rig.Frame(step));
    clock.Advance(20);
  }
  // The setting goes back to 0 after the run, so tests that follow do not inherit the count chosen
  // here.
  platform::raster::SetRasterThreads(0);
  // The hash is taken before the setting is reset, so the reset cannot affect it.
  return hash;
}

// Any difference between one thread and four means the row split changes the bytes an effect
// draws; each effect and style builds two 480 x 270 rigs, which makes this the slowest test here.
TEST(EffectSweepTest, EveryEffectDrawsTheSameBytesOnOneThreadAndOnFour) {
  // Effect numbers again run over the whole range 1 through kLastEffect, each drawn with and
  // without the alternative style.
  for (int n = 1; n <= kLastEffect; ++n)
    for (bool alternative : {false, true})
      EXPECT_EQ(LargeRunChecksum(n, alternative, 1), LargeRunChecksum(n, alternative, 4))
          << "effect " << n << (alternative ? " alternative" : "");
}

// Each entry holds the hash of an effect without the alternative style, then with it; where both
// are equal, the style changes nothing the effect draws at this size.
TEST(EffectSweepTest, SeededChecksumsOfWholeRuns) {
  // Recorded from runs checked frame by frame; an intended change of an
  // effect records its new values here.
  const std::map<int, std::pair<uint64_t, uint64_t>> recorded = {
      {1, {0x1D6E4709007441A6ull, 0x1D6E4709007441A6ull}},
      {2, {0xBAC83BD08BAC7C61ull, 0xBAC83BD08BAC7C61ull}},
      {3, {0x5E92203AAB4B1E0Cull, 0x5E92203AAB4B1E0Cull}},
      {4, {0x0E793D27E0959841ull, 0x391D7A227BC7A5DEull}},
      {5, {0x81E67B2920527376ull, 0x377550FA21796DA6ull}},
      {6, {0x2FD9CF5C5DFB9436ull, 0xDED6DBE2AE3CDE76ull}},
      {7, {0xA42D496A25760076ull, 0x4F1C7A0F63D225AAull}},
      {8, {0x7D53DA049B922FB6ull, 0xB6772E9E2667EBF6ull}},
      {9, {0x369A05343FC85EF6ull, 0x77F5F386379032A9ull}},
      {10, {0xE091F4FD1005AB76ull, 0x3F00EB43BD2845F6ull}},
      {11, {0x7B749AF5CD377EF6ull, 0x0761F8AD38F678FBull}},
      {12, {0x692B63DDF9E39576ull, 0x5203922F2333C476ull}},
      {13, {0x111356217D26CE98ull, 0x71F90ABDEB83E999ull}},
      {14, {0x4C3A38FD0B99EA70ull, 0x74CE2B2B9F7AC53Eull}},
      {15, {0x7530F32F3FDC5CE0ull, 0xCD8DFC76C327DE0Full}},
      {16, {0x8504136457014E60ull, 0xB228D6997D8B9980ull}},
      {17, {0x6393C0860CA07A36ull, 0xF9327B41785D029Bull}},
      {18, {0x3BE37DEBFEBD5C06ull, 0xE384FFA3A614B553ull}},
      {19, {0x8E1308C7BC4D9066ull, 0x0E40E3DA25C5162Eull}},
      {20, {0x203DBB42F48BAF4Full, 0xD50BFB681A77DFB3ull}},
      {21, {0xC0C7B88BAB6A6C32ull, 0x1DD27A023BB49582ull}},
      {22, {0xC45BB74EBDC671A4ull, 0xB2FE4F83C3830DABull}},
      {23, {0x9965B51E1079C53Eull, 0x1AB7BC545AE76322ull}},
      {24, {0x1A46DD63683848DEull, 0xA5E1E59FEF35DDEAull}},
      {25, {0xA9F0C493A8FC5E36ull, 0x07BC59CF6AB19636ull}},
      {26, {0xABD2174E0307DEB6ull, 0xE73AB7543C81CB36ull}},
      {27, {0xB3E35D492E6A05F6ull, 0x3D59F5E3A4A19473ull}},
      {28, {0x84C68A49BCD921F6ull, 0xA68EAC6210C46083ull}},
      {29, {0xC8F22A38C781728Dull, 0x60185EF9D11B1814ull}},
      {30, {0x8EBF9E171C716E2Bull, 0xEEBDC047147952F7ull}},
      {31, {0x2D112ED600C7E5A9ull, 0xC733BC1E9D761A29ull}},
      {32, {0xEFD728F9A99EE7BCull, 0xA3ACF758912A2C61ull}},
      {33, {0x271A4DB3363558ABull, 0x9EEDCF1433CEEB86ull}},
      {34, {0x209C9266FE6E17EFull, 0xFE9406435D9D4B9Bull}},
      {35, {0xD652ED30C3821360ull, 0x6A83243D21B28FD0ull}},
      {36, {0x050D7D9548D9D810ull, 0x2AFAC40DFE8E8DFFull}},
      {37, {0xE8191F7F22604A12ull, 0x942CF43E8FB7BC63ull}},
      {38, {0xAC671C9A8F04D35Aull, 0x1D07B437C4C33ED4ull}},
      {39, {0x4C1D04489881E67Eull, 0x4C1D04489881E67Eull}},
      {40, {0x63340C9BE7BBD5E9ull, 0x63340C9BE7BBD5E9ull}},
      {41, {0x6F82874618F63A81ull, 0x6F82874618F63A81ull}},
      {42, {0x3CF6EECB8C004214ull, 0x3CF6EECB8C004214ull}},
      {43, {0xD038632FE278E7AEull, 0xD038632FE278E7AEull}},
      {44, {0x1F6B23D8C90499FEull, 0x1F6B23D8C90499FEull}},
      {45, {0xFC4616300A57F2A8ull, 0x26EE9746CE5784D1ull}},
      {46, {0x247537E38D2C0073ull, 0x31D3B173B8718F11ull}},
      {47, {0xF69C2BE6FFC38557ull, 0x6C0314062A5C71C9ull}},
      {48, {0x2F55506E5FAC9AFDull, 0x6BA9B25E47196C4Cull}},
      {49, {0x6673EC899F13BEB6ull, 0x31CBA3757B50BC6Bull}},
      {50, {0x85A3EC4F5067FCB6ull, 0x2C67C6CFC1F5BC1Eull}},
      {51, {0xCBC0F21D51F346B6ull, 0xA02CA4FE7303AE43ull}},
      {52, {0xDB74E832B1D12336ull, 0x86983D25E38BD8D3ull}},
      {53, {0x44696A63E2E00FF6ull, 0xCCA68BEB076F77A3ull}},
      {54, {0xD163F7D6B3167CB6ull, 0x4D62B72FC953EBF7ull}},
      {55, {0x44C11822704FB676ull, 0x2DE269FFFB6D2E16ull}},
      {56, {0xC663C9C71CFB15F6ull, 0x7252D78B093D505Aull}},
      {57, {0xA7C7C2F98D6F069Bull, 0xA7C7C2F98D6F069Bull}},
      {58, {0x4CCC0636582E0BBFull, 0x4CCC0636582E0BBFull}},
      {59, {0x4CBBB21035638A30ull, 0x4CBBB21035638A30ull}},
      {60, {0xD5A6F0A1ECEE0664ull, 0xD5A6F0A1ECEE0664ull}},
      {61, {0x989EE66D8231A927ull, 0x7F7790A6012EF310ull}},
      {62, {0x19F199824E1DA934ull, 0xAE062029B11FB98Eull}},
      {63, {0xCDC9D5F3149A4194ull, 0xF3DC8E7E147D693Eull}},
      {64, {0x20D96A348EAFB4C4ull, 0x2A5EBFB784199326ull}},
      {65, {0xDF4417F2B749298Full, 0x455EFCD42CF9CBA6ull}},
      {66, {0xC885A7F321C294FFull, 0x6754DAE7434443ABull}},
      {67, {0x62D8BF974D91310Eull, 0xD95B4AA441020865ull}},
      {68, {0xE98251A237C306EEull, 0x7D15A4AB850F8DDFull}},
      {69, {0x60756DF2AE420483ull, 0x60756DF2AE420483ull}},
      {70, {0xB13A18CC2C1E3D4ull, 0xB13A18CC2C1E3D4ull}},
      {71, {0x6490185F4C0C932Eull, 0x6490185F4C0C932Eull}},
      {72, {0xB3A469E5380EA7D5ull, 0xB3A469E5380EA7D5ull}},
      {73, {0x20A18304655E6CD6ull, 0x20A18304655E6CD6ull}},
      {74, {0x5848828B48C7CE76ull, 0x3FE7C8ACA590B80Aull}},
      {75, {0xDB4D93069242627Eull, 0x4C96E336ACF2F422ull}},
      {76, {0x5C56A71ACD40A786ull, 0x1989121C5474989Aull}},
      {77, {0xE7C66CB1C7428536ull, 0xF1D7EC3385559D28ull}},
      {78, {0x18E1E0ADBBA42BB6ull, 0x069775384905AA4Full}},
      {79, {0x7819EAE601210B76ull, 0xF70580A6EC954399ull}},
      {80, {0x43699A7F6F1CB3F6ull, 0x6D47363CCC2BAA7Cull}},
      {81, {0x8F7AD2B3900AA036ull, 0x8AB749A5EB637499ull}},
      {82, {0xABF08C8CB4711F36ull, 0x065204B1C98BD264ull}},
      {83, {0x0DC6BBA42AEBB4B6ull, 0xED58CAE5FE1CB9B3ull}},
      {84, {0x14FC4A90800F88B6ull, 0x968BFB3944B8C1A6ull}},
      {85, {0x9FAC002E39BE7236ull, 0xC3EB755F625D6136ull}},
      {86, {0x2444E5B7CA8BB836ull, 0xB6F4BB67A421AFB6ull}},
      {87, {0x04F1E861827FF736ull, 0x2119ED27D6DF56B6ull}},
      {88, {0xB6388B585135EE36ull, 0xD70C95865DC751B6ull}},
      {89, {0xABFBB9475ED13D36ull, 0x6896F26CC8511BB6ull}},
      {90, {0x17F52C9EA578ED36ull, 0x12493E5A3E2DF536ull}},
      {91, {0x3FCAC495C2096A36ull, 0xFE71A09117BFDCB6ull}},
      {92, {0x7B5FAF2411AC7B36ull, 0xF9B4E21D1CE6CBB6ull}},
      {93, {0x1BFFEB5980394EF6ull, 0xC2739A7482CC2976ull}},
      {94, {0x80356465C6077FB6ull, 0x563E64FA36EDC7B6ull}},
      {95, {0xFB595EF7AF0E44F6ull, 0xFB595EF7AF0E44F6ull}},
      {96, {0x579C89271AE03076ull, 0x579C89271AE03076ull}},
      {97, {0x5C1B8A4E417A15F6ull, 0x5C1B8A4E417A15F6ull}},
      {98, {0xC1A1E6CD5D0DB3F6ull, 0xC1A1E6CD5D0DB3F6ull}},
      {99, {0x5B0ADF23F269D976ull, 0x5B0ADF23F269D976ull}},
      {100, {0x407EB542FB082F76ull, 0x407EB542FB082F76ull}},
      {101, {0xE3C450766C283BF6ull, 0xE3C450766C283BF6ull}},
      {102, {0xE252B668331105F6ull, 0xE252B668331105F6ull}},
      {103, {0x76A49810206E1276ull, 0x76A49810206E1276ull}},
      {104, {0x2D78C221CFE92DF6ull, 0x2D78C221CFE92DF6ull}},
      {105, {0x77B4AEF7C9084C76ull, 0x77B4AEF7C9084C76ull}},
      {106, {0x7DCEE56C0D7155F6ull, 0x7DCEE56C0D7155F6ull}},
      {107, {0xF15D20411C7D6A76ull, 0xF15D20411C7D6A76ull}},
      {108, {0xE00D165362E05436ull, 0xE00D165362E05436ull}},
      {109, {0x29A843BE192531F6ull, 0x29A843BE192531F6ull}},
      {110, {0xC8428402D71707B6ull, 0xC8428402D71707B6ull}},
      {111, {0xA288E35808F58EF6ull, 0xA288E35808F58EF6ull}},
      {112, {0x8800703C7CA4E0B6ull, 0x8800703C7CA4E0B6ull}},
      {113, {0x2E23A844DDE4976ull, 0x2B2F57FDCB779776ull}},
      {114, {0x1844EF27748F1A76ull, 0x31D557C197B12D76ull}},
      {115, {0x4DDD452D115525B6ull, 0x176A9087BA9718F6ull}},
      {116, {0x6968209E6628FFF6ull, 0x562B043ACB4C5576ull}},
      {117, {0xD2EC0D31887EF8B6ull, 0xADF443A3DE6EE0B6ull}},
      {118, {0x310C6034618DB0F6ull, 0xAE91E30469C4ABF2ull}},
      {119, {0x23F28658594E2D36ull, 0x5CB0319EC6191B76ull}},
      {120, {0xA0A7299F0DDC0A36ull, 0x221892B568322536ull}},
      {121, {0x175F6391B03A3B36ull, 0x2ADEB48913AA5B36ull}},
      {122, {0xF6BD4DD0F122B2B6ull, 0xA915797844A71576ull}},
      {123, {0x492C0B26A9A8F8B6ull, 0x4CC98FD0BD3A2636ull}},
      {124, {0xE4E67AC8557AEF36ull, 0xB8F6D03A7D33D736ull}},
      {125, {0xD3201268689B5636ull, 0x94007703FEA8A936ull}},
      {126, {0xD183C902A0C7E736ull, 0xFE6735EA083D1C36ull}},
      {127, {0x1730A44ADD4015F6ull, 0x96C77AC3E9D70976ull}},
      {128, {0x3950A8F78597FBF6ull, 0x30D8FD24C47A90F6ull}},
      {129, {0xC8D848CA2DD25FF6ull, 0x1444FD7F0780C8B6ull}},
      {130, {0x66892C05DB8E0876ull, 0x47F85B7D42735F76ull}},
      {131, {0x19E539A6093D9376ull, 0xEE57D1B345E5DF36ull}},
      {132, {0xEA63D2327AFE7536ull, 0xA67F0822E3C2E3B6ull}},
      {133, {0x1B70938F755258B6ull, 0xB313C60A16E53A2Cull}},
      {134, {0x3BE851F098988336ull, 0x96BD9D803DBB828Dull}},
      {135, {0x2BAC66BB87AD4536ull, 0xB355AADF37143BBAull}},
      {136, {0x986D99368856EE36ull, 0xBDA639C15AB17D4Cull}},
      {137, {0x662C3C1E9D6C01B6ull, 0xD1DA8CE84E869802ull}},
      {138, {0xCDFD3B699D7B2B76ull, 0xE06F00861B28705Bull}},
      {139, {0xF58F000DA867A1F6ull, 0x5346304618082794ull}},
      {140, {0xE59D395097A6F8F6ull, 0xB62EA8E6C83B8604ull}},
      {141, {0xE91BA770D63272B6ull, 0x818741555E4E1044ull}},
      {142, {0x6A49D64BA1D7E5B6ull, 0x88AC0A6DB39BEABAull}},
      {143, {0x3E9E46805376CAF6ull, 0x8822B99184EA5F55ull}},
      {144, {0xAA445D942042C376ull, 0x6EAAB8F82FBF8F27ull}},
      {145, {0xED9023982F8BD2B6ull, 0x565D127D7F452AB5ull}},
      {146, {0xB09DA8F04360D436ull, 0x9066F2795885D468ull}},
      {147, {0x4DE87B3CC0E8E536ull, 0x4DE87B3CC0E8E536ull}},
      {148, {0xF936F555D463CC36ull, 0xF936F555D463CC36ull}},
      {149, {0x8A792281CDEC3B76ull, 0x8A792281CDEC3B76ull}},
      {150, {0xE0167E6946EA74F6ull, 0xE0167E6946EA74F6ull}},
      {151, {0x3189C5A18D0883F6ull, 0xCE279545911A906Aull}},
      {152, {0x88232E0C8E5B6506ull, 0x45BBD5E446DDA1B6ull}},
      {153, {0xB6D7784C4FC9252Eull, 0xBBE900979A38688Eull}},
      {154, {0x4174B05080B22D6Eull, 0xFFF60E6CEBEE462Aull}},
      {155, {0x7FA34C70685A1F4Dull, 0x50C23D6D853EBEBCull}},
      {156, {0x6C28BB4D29AD3C44ull, 0x20F51F5FC5EB1D2Full}},
      {157, {0xC731040EDA2CAA4Bull, 0x7F7439174441F070ull}},
      {158, {0x722A6977DDC6097ull, 0xA5629D768D1C0DFull}},
      {159, {0x138FAD994EB24D36ull, 0xF047769F7C8577F6ull}},
      {160, {0x138FAD994EB24D36ull, 0x496C17AAD3111C76ull}},
      {161, {0xA2C9B7140DD8DFB6ull, 0xA2C9B7140DD8DFB6ull}},
      {162, {0xFD808500EF9618B6ull, 0xFD808500EF9618B6ull}},
      {163, {0xF62B8AF90CAB3476ull, 0xF62B8AF90CAB3476ull}},
      {164, {0x31453E4C2A4E6976ull, 0x31453E4C2A4E6976ull}},
      {165, {0x75D4FEC4757274B6ull, 0x7EEED93E0B1413B6ull}},
      {166, {0xB5D576224F2EB336ull, 0x704C6F47DE7A7AB6ull}},
      {167, {0xCB6241BD24BC7136ull, 0x81B8DFA4C945C8B6ull}},
      {168, {0x45D891C44F95D036ull, 0xFD43FBEFE5E95B36ull}},
      {169, {0xFE3C40C0DD0B4876ull, 0xC2960C5ED7A0B2C7ull}},
      {170, {0x92306869A3321676ull, 0xDA65D68437610A24ull}},
      {171, {0x90527CAE7365FFF6ull, 0x29AB0CD03738B828ull}},
      {172, {0xCBB246410DC94DF6ull, 0x19BD88D97A98FE2Cull}},
      {173, {0xDD49C87F95F7D276ull, 0x449C9D54B44D4D6Cull}},
      {174, {0xE63216D85A615CF6ull, 0x0EF7A776AADB0222ull}},
      {175, {0x95917C770FCE7F76ull, 0x69AD2474A9A89BB2ull}},
      {176, {0xCBAAE143B695DBF6ull, 0xAF6DDCA226E900E5ull}},
      {177, {0x7D8946473B73CAF6ull, 0xA08AE1D735E0DA81ull}},
      {178, {0xAC18F9A2E4173B76ull, 0xFD85EF399444673Cull}},
      {179, {0xAE26D15F55B908B6ull, 0x4B5EAD8F2BC277F6ull}},
      {180, {0xBC8AF5713AE9B9B6ull, 0x53D5685BD8251276ull}},
      {181, {0x4512D6FF60A30476ull, 0x6A7F02D3A394F931ull}},
      {182, {0xDE9A24DC54AD74F6ull, 0x168044462B4C01ADull}},
      {183, {0x811274F6A29778F6ull, 0x6E68D9C61B016818ull}},
      {184, {0x05D7ACDDBC7019F6ull, 0x2315C4A2741508F6ull}},
      {185, {0x3DDB6A100D8C73B6ull, 0x9F72D1BBA08AFB36ull}},
      {186, {0x3EB14A13E8E50F36ull, 0xA1CCA866FF2D5BC7ull}},
      {187, {0x17A3909A7AD07B95ull, 0x3CCE48228DBC980Bull}},
      {188, {0x8B987F87F499AB83ull, 0x18E6AF9C7CBBCE42ull}},
      {189, {0xC40762D4A5D72B00ull, 0xF580E84F74DFD329ull}},
      {190, {0xD45E25CC98F68AB6ull, 0x7FA32E1F5AB464F6ull}},
      {191, {0xC68CF1510B4B0276ull, 0x6EE10D524B4612B6ull}},
      {192, {0xCC55E25199CE41F6ull, 0x7E7E8296FE4AEFF6ull}},
      {193, {0x229D70E291DD176ull, 0x229D70E291DD176ull}},
      {194, {0x76C8AF8B024D85B6ull, 0x76C8AF8B024D85B6ull}},
      {195, {0xA2CE40E045CF09B6ull, 0x69AE3A65CFCE7FB6ull}},
      {196, {0x7CD3A9D8C0581036ull, 0xD790365B68388FB6ull}},
      {197, {0xCC13DD48ECF020B6ull, 0xBA375395D85386F6ull}},
      {198, {0xB24C9BFE53FE3976ull, 0xD7B116CEE540F8F6ull}},
      {199, {0x2B401DEFA4C60BF6ull, 0x7B7835A6F3D02C76ull}},
      {200, {0xF05261FACD05E2B6ull, 0x39195E3A7F809F76ull}},
      {201, {0x62FB9C51980D0C76ull, 0x0C512C92795C51F6ull}},
      {202, {0xDAC9651EA7E7CFB6ull, 0x84F44DB32AE40376ull}},
      {203, {0x532EE9764283A636ull, 0xB105C749CA4DD876ull}},
      {204, {0xA9D86CF7FA022FF6ull, 0xD0B4056751038476ull}},
      {205, {0xCAE1B5007434C436ull, 0x80AED0D2E4536876ull}},
      {206, {0x23BFDA13BE00C276ull, 0x24ECF402695D6F36ull}},
      {207, {0x0F9DE1F1C9B152F6ull, 0x300D36A1BF4515B6ull}},
      {208, {0xF1789B8E85D03EF6ull, 0x693E33C6E4A893F6ull}},
      {209, {0x6CF963DB824C3AB6ull, 0x7B1F2499988A74B6ull}},
      {210, {0x341CE773AEDD5B36ull, 0xBA65B150CF9F9976ull}},
      {211, {0x944B4D7A39705536ull, 0xD607D223B60EAA76ull}},
      {212, {0x2DF328F0C5157576ull, 0xB977E5323433B1B6ull}},
      {213, {0x160D9D11D18C62B6ull, 0x80C266C0066E5576ull}},
      {214, {0x9ABFF916BCFE14B6ull, 0xA25CDF195FC77936ull}},
      {215, {0xBC87478F66DA4E36ull, 0xC12F4C9040F87AF6ull}},
      {216, {0xF17C43ABD99470D6ull, 0x8832E78767E9476Aull}},
      {217, {0x9673AB2F07827D8Full, 0x8340AA907ED0F502ull}},
      {218, {0x50C9572ADCA782D7ull, 0x0D01AE719FB160FAull}},
      {219, {0x11A1D4CAFF536CB6ull, 0x9C797318BC3C6336ull}},
      {220, {0xC944902B8F4EF4A6ull, 0x6A3F46FAF7A02F27ull}},
      {221, {0x67D57F48050A9016ull, 0xCF54C24BD1722896ull}},
      {222, {0x9DF9533B68190BD6ull, 0xBE87C851FC0D0196ull}},
      {223, {0xD822AB6E1AF2B9E6ull, 0x8640193EAC657030ull}},
      {224, {0x8D64DC5E101860D6ull, 0x8D64DC5E101860D6ull}},
      {225, {0x3C82B83BC5635BE6ull, 0x1AFB5E5E5484F996ull}},
      {226, {0x2E14CAEFA87CCCA6ull, 0x86E3CECD73B56BF6ull}},
      {227, {0x943EBE900EDE12B6ull, 0x3DDB6A100D8C73B6ull}},
      {228, {0xFE0972CF81E86436ull, 0xA2EE69C7B5448636ull}},
      {229, {0x7EABE790A8869736ull, 0x458B778A93262EB6ull}},
      {230, {0xC0D71B48148603B6ull, 0xC0D71B48148603B6ull}},
      {231, {0xCFAE497869BE8AB6ull, 0xCFAE497869BE8AB6ull}},
      {232, {0x4ECEC87942E52636ull, 0x26E9BACFD73B0FB6ull}},
      {233, {0x8AF8238B4BDAAFB6ull, 0x8AF8238B4BDAAFB6ull}},
      {234, {0x16728F6263ED0EB6ull, 0x16728F6263ED0EB6ull}},
      {235, {0xD5B6D093B0FF4D76ull, 0x57F08C23C10E69E2ull}},
      {236, {0xD4EB54CE2763F136ull, 0xE9D347C89DD8C804ull}},
      {241, {0xF95BDE2CFE9DB0B6ull, 0xF95BDE2CFE9DB0B6ull}},
      {242, {0x229D70E291DD176ull, 0x229D70E291DD176ull}},
      {237, {0x499E084DF6C04E2Eull, 0x3EAE3E6D9BAEF4C3ull}},
      {238, {0x656A641A84FA7CCFull, 0x16292BCF50EA9B14ull}},
      {239, {0xF9CDEE82495BC287ull, 0x39DF38BA8967E840ull}},
      {240, {0xCCDAE1828A73EE38ull, 0x150606C31B4B0402ull}},
      {243, {0xFA08A2D281E31976ull, 0xA88080906EF40C76ull}},
      {244, {0x6B6CCB7C043E12F6ull, 0xACE73BCB13565AB6ull}},
      {245, {0x6F0A8F6B40328D76ull, 0x884C6C2F52E586B6ull}},
      {246, {0xF25F00127C92C276ull, 0x1A2FFF47C4AA0FF6ull}},
      {247, {0x1C40275C338F47E0ull, 0x3906960EF487DDF3ull}},
      {248, {0x4C38583F85EB02E1ull, 0x9BFFFFCDFFC7449Bull}},
      {249, {0x76211A017725FB9Dull, 0x44E2158A426E9004ull}},
  };
  // The current hashes of every effect are gathered first and compared against the table
  // afterwards, so one run reports every effect that changed, not just the first.
  std::map<int, std::pair<uint64_t, uint64_t>> now;
  // Each call builds its own rig and clock, so the plain run and the alternative run of an effect
  // do not share state.
  for (int n = 1; n <= kLastEffect; ++n) now[n] = {RunChecksum(n, false), RunChecksum(n, true)};
  // The map is ordered by key, so the table's own listing order, with 241 and 242 ahead of 237,
  // has no effect on the check.
  for (auto [n, sums] : now) {
    // A number the table lacks fails the same way as a changed hash.
    const auto it = recorded.find(n);
    // The message prints the current hashes in the form of a table entry, ready to be copied in
    // after an intended change; std::hex and std::uppercase stay on the stream, so the second
    // value is printed in hex as well.
    EXPECT_TRUE(it != recorded.end() && it->second == sums)
        << "effect " << n << " now draws {0x" << std::hex << std::uppercase << sums.first << "ull, 0x"
        << sums.second << "ull}";
  }
  // Every key of now has been found in the table, so equal sizes mean the table holds no numbers
  // outside 1 through kLastEffect.
  EXPECT_EQ(now.size(), recorded.size());
}

}  // namespace
}  // namespace lumivane::transitions
