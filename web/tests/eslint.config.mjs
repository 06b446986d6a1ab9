// eslint over the page and its tests (tests/lint/eslint.sh runs it from web/): the recommended
// rules, and no use of a name before its definition, which the page's modules once had.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['vendor/**', 'tests/node_modules/**']},
  js.configs.recommended,
  {
    rules: {
      'no-use-before-define': 'error',
      // A caught error the code has no use for keeps its name: `catch (error)` says what it is.
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
    },
  },
  // The page's modules, bundled for the browser.
  {files: ['page/**/*.js', 'i18n/**/*.js', 'explore/**/*.js'], languageOptions: {sourceType: 'module', globals: globals.browser}},
  // The early script in <head>, loaded as it is.
  {files: ['page/head.js'], languageOptions: {sourceType: 'script', globals: globals.browser}},
  {files: ['page/service_worker.template.js'],
   languageOptions: {sourceType: 'script', globals: globals.serviceworker}},
  // The tests and checks run on node; what they hand to page.evaluate runs in the page.
  {files: ['tests/**/*.js'], languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}}},
  {files: ['tests/**/*.mjs', 'i18n/**/*.mjs', 'explore/**/*.mjs'],
   languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}}},
];
