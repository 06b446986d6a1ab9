// Every language's messages, by tag, for the bundle: the served page and the offline file carry
// them all, so that the picker never needs the network.
import ar from './ar.json';
import cs from './cs.json';
import de from './de.json';
import en from './en.json';
import es from './es.json';
import fr from './fr.json';
import it from './it.json';
import nl from './nl.json';
import pl from './pl.json';
import pt from './pt.json';
import zhHans from './zh-Hans.json';

export const catalogues = Object.freeze({ar, cs, de, en, es, fr, it, nl, pl, pt, 'zh-Hans': zhHans});
