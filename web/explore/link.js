// The link of a start: the page's address with "#explore=" and the settings as name=value pairs
// joined by "&". A link is outside input: only the settings of a start are taken, each value at
// most a few dozen characters and put only into the fields and the model's own parser, which
// refuses what is no number of the setting.
export const kExploreMarker = '#explore=';
export const kSettingNames = Object.freeze(
    ['until', 'angle1', 'angle2', 'omega', 'domega', 'ratio', 'mass', 'step']);
const kLongestValue = 40;
const kLongestLink = 1000;

export class LinkError extends Error {}

export function isExploreLink(hash) {
  return hash.startsWith(kExploreMarker);
}

// The settings of a "#explore=" fragment, by name (those missing take the map's defaults).
// Throws LinkError with what is wrong.
export function parseExploreLink(hash) {
  if (!isExploreLink(hash)) throw new LinkError('it holds no #explore=');
  if (hash.length > kLongestLink) throw new LinkError('it is too long');
  const settings = {};
  const body = hash.slice(kExploreMarker.length);
  if (body === '') return settings;
  for (const pair of body.split('&')) {
    const equals = pair.indexOf('=');
    if (equals < 0) throw new LinkError(`"${pair.slice(0, kLongestValue)}" is no name=value`);
    let name;
    let value;
    try {
      name = decodeURIComponent(pair.slice(0, equals));
      value = decodeURIComponent(pair.slice(equals + 1));
    } catch (error) {
      throw new LinkError('it holds a bad % escape');
    }
    if (!kSettingNames.includes(name)) {
      throw new LinkError(`"${name.slice(0, kLongestValue)}" is not a setting of a start`);
    }
    if (Object.hasOwn(settings, name)) throw new LinkError(`${name} is given twice`);
    if (value.length > kLongestValue) throw new LinkError(`${name}: the value is too long`);
    settings[name] = value;
  }
  return settings;
}

export function exploreLink(address, settings) {
  const pairs = kSettingNames.filter(name => settings[name] !== undefined)
      .map(name => `${name}=${encodeURIComponent(settings[name])}`);
  return address + kExploreMarker + pairs.join('&');
}
