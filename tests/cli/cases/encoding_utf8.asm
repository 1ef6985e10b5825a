Db 'é'
