// Why a start is refused, in the reader's language. The reasons come as the map's model and the
// link's reader write them, in English (the desktop ondrevi2-map's own words); each known one is
// worded again from the catalogue with its values, an unknown one shown as it came.
const kName = '(until|angle1|angle2|omega|domega|ratio|mass|step)';
const kReasons = [
  [`^${kName}: the value is empty$`, 'explore.why.empty', ['name']],
  [`^${kName}: "(.*)" is not a number$`, 'explore.why.not_number', ['name', 'value']],
  [`^${kName}: "(.*)" is beyond the single range$`, 'explore.why.beyond_single', ['name', 'value']],
  [`^${kName}: it must be above 0$`, 'explore.why.above_zero', ['name']],
  ['^step: the step must be above 0$', 'explore.why.step_above_zero', []],
  ['^until: "(.*)" is not part, flip or flip-either$', 'explore.why.until', ['value']],
  ['^step: the limit must be at least one step$', 'explore.why.step_beyond_limit', []],
  ['^step: more than 2147483647 steps$', 'explore.why.too_many_steps', []],
  ['^"(.*)" is not a setting of a start$', 'explore.why.not_setting', ['name']],
  ['^(.*) is given twice$', 'explore.why.twice', ['name']],
  [`^${kName}: the value is too long$`, 'explore.why.value_too_long', ['name']],
  ['^"(.*)" is no name=value$', 'explore.why.no_pair', ['value']],
  ['^it holds a bad % escape$', 'explore.why.bad_escape', []],
  ['^it is too long$', 'explore.why.link_too_long', []],
  ['^the program starts with both rods hanging straight down$', 'explore.why.program_rods', []],
  ['^the program starts its upper rods at 7 and 7.01 rad/s$', 'explore.why.program_speeds', []],
  ['^the program\'s pendulums have a mass ratio of 0.5$', 'explore.why.program_mass', []],
  ['^the program\'s field takes up to 8 digits and a point: (.*)$', 'explore.why.program_field',
    ['value']],
].map(([pattern, id, names]) => ({pattern: new RegExp(pattern, 's'), id, names}));

// The catalogue's id and values of an English reason, or null for one this table does not know.
export function reasonOf(english) {
  for (const {pattern, id, names} of kReasons) {
    const match = pattern.exec(english);
    if (match) return {id, params: Object.fromEntries(names.map((name, k) => [name, match[k + 1]]))};
  }
  return null;
}

// An English reason in the reader's language, `t` the page's wording.
export function wordReason(english, t) {
  const reason = reasonOf(english);
  return reason ? t(reason.id, reason.params) : english;
}
