// The product's fixed facts that the page shows or links to, written once.
export const PRODUCT_NAME = 'Lorvane';
/** The product's page on the maker's web site. */
export const PRODUCT_WEBSITE_URL = 'https://tessmoor.studio/lorvane/';
